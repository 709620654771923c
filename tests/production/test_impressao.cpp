// The weighing report of an order: analytic and summary, with and without the
// quality break, read back from the PDF; the message when there is nothing to
// print; preview and printing through the print screen.

#include "ContextoEntradaProducao.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "FormatSettings.h"
#include "Query.h"
#include "U_PesagemDesossaImpressao.h"
#include "U_Preview.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>

namespace talvo::test {
namespace {

// The production-entry screen's context over one order of the demo plant.
struct ContextoOrdem : ContextoEntradaProducao {
    // Reads the order's id, planning table, company and date once and keeps each column under its
    // upper-cased name, so ordem() finds them whatever case the caller uses.
    explicit ContextoOrdem(int idOrdem)
    {
        Query q;
        q.sql() << "SELECT ID_ORDEM_PRODUCAO, ID_TABELA_PCP, CODIGO_EMPRESA, DATA"
                << "  FROM TALVO_PCP.ORDEM_PRODUCAO WHERE ID_ORDEM_PRODUCAO = :ID";
        q.paramByName("ID").setValue(idOrdem);
        q.open();
        for (int i = 0; i < q.fieldCount(); ++i)
            campos[q.field(i).name().toUpper()] = q.field(i).value();
        // The production date is the order's own DATA reduced to a date; the analytic report
        // prints it on its Data: line.
        data = q.fieldByName("DATA").asDateTime().date();
    }
    QVariant ordem(const QString& campo) const override
    {
        // An unknown field name gives an invalid QVariant rather than an error.
        const auto it = campos.find(campo.toUpper());
        return it == campos.end() ? QVariant() : it->second;
    }
    // Every other lookup is empty and the remaining answers are fixed: process 1, terminal
    // BALANCA01, three decimals, no production location and no stoppage control.
    QVariant linha(const QString&) const override { return {}; }
    QVariant parametros(const QString&) const override { return {}; }
    QVariant parametroBalanca(const QString&) const override { return {}; }
    qint64 idProcesso() const override { return 1; }
    QDate dataProducao() const override { return data; }
    QString nomeTerminal() const override { return QStringLiteral("BALANCA01"); }
    QString aliasTerminal() const override { return {}; }
    qint64 localProducao() const override { return 0; }
    bool usandoLocalProducao() const override { return false; }
    int numeroDecimais() const override { return 3; }
    // Locating succeeds only for this context's own order id.
    bool localizaOrdem(const QVariant& id) override { return id == ordem("ID_ORDEM_PRODUCAO"); }
    TF_ControleParadaProducao* paradaProducao() const override { return nullptr; }

    std::map<QString, QVariant> campos;
    QDate data;
};

// Whole text of a PDF file, white space collapsed and ligatures (ﬁ) undone.
QString textoPdf(const QString& arquivo)
{
    // Needs the pdftotext tool on the path; -layout keeps each line's columns together and "-"
    // sends the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Waits with waitForFinished's default timeout of 30 seconds; the output read afterwards is
    // whatever the tool wrote by then.
    p.waitForFinished();
    // NFKC turns ligatures into plain letters and simplified collapses every run of white space,
    // line breaks included, into one space, so expected lines match across layout gaps and page
    // breaks.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// The texts appear in this order.
void esperaEmOrdem(const QString& texto, const QStringList& partes)
{
    // Each search starts right after the previous match, so the parts must appear in the given
    // order and cannot overlap.
    qsizetype desde = 0;
    for (const QString& parte : partes) {
        const qsizetype achou = texto.indexOf(parte, desde);
        EXPECT_GE(achou, 0) << "missing or out of order: " << parte.toStdString() << "\nin: " << texto.toStdString();
        // A part that is not found leaves the start position unchanged, so the remaining parts are
        // still checked and each reports on its own.
        if (achou >= 0)
            desde = achou + parte.size();
    }
}

// Fixture that forces comma decimals and dot thousands, so report numbers read like 239,170, and
// puts the previous settings back afterwards.
class ImpressaoPesagens : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // The current settings are saved before being changed so TearDown can restore them for
        // later suites.
        formatos_ = FormatSettings::current();
        FormatSettings::current().decimalSeparator = QLatin1Char(',');
        FormatSettings::current().thousandSeparator = QLatin1Char('.');
    }
    void TearDown() override
    {
        FormatSettings::current() = formatos_;
        DataAccessTest::TearDown();
    }

    // The report of the order as a PDF, read back; empty when none was written.
    QString relatorio(int idOrdem, TCF_PesagemDesossaImpressao::TipoImpressao tipo, bool quebra)
    {
        // A new context and screen per call, so type and break never carry over between reports.
        ContextoOrdem contexto(idOrdem);
        TF_PesagemDesossaImpressao tela(contexto);
        (tipo == TCF_PesagemDesossaImpressao::Sintetico ? tela.rbSintetico : tela.rbAnalitico)->setChecked(true);
        tela.ckBoxQuebra->setChecked(quebra);
        const QString arquivo = pasta_.filePath(QStringLiteral("relatorio.pdf"));
        // The old file is removed first, so the existence check after SalvaPdf cannot see a
        // previous report.
        QFile::remove(arquivo);
        // SalvaPdf returning false, as for an order without weighings, makes the helper return an
        // empty string.
        if (!tela.SalvaPdf(arquivo))
            return {};
        EXPECT_TRUE(QFile::exists(arquivo));
        // Both report queries must be closed again once the PDF is written.
        EXPECT_FALSE(tela.Q_Relatorio.active());
        EXPECT_FALSE(tela.Q_RelatorioSintetico.active());
        return textoPdf(arquivo);
    }

    // Folder for the written PDFs; QTemporaryDir removes it with the fixture.
    QTemporaryDir pasta_;

private:
    FormatSettings formatos_;
};

TEST_F(ImpressaoPesagens, ScreenStartsAnalyticWithTheQualityBreak)
{
    ContextoOrdem contexto(10011);
    TF_PesagemDesossaImpressao tela(contexto);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Impressão Pesagens Desossa"));
    EXPECT_EQ(tela.tipoImpressao(), TCF_PesagemDesossaImpressao::Analitico);
    EXPECT_EQ(tela.findChild<QRadioButton*>("rbAnalitico")->text(), QStringLiteral("&Analítico"));
    EXPECT_EQ(tela.findChild<QRadioButton*>("rbSintetico")->text(), QStringLiteral("&Sintético (Resumo)"));
    auto* quebra = tela.findChild<QCheckBox*>("ckBoxQuebra");
    ASSERT_NE(quebra, nullptr);
    EXPECT_TRUE(quebra->isChecked());
    EXPECT_EQ(quebra->text(), QStringLiteral("Fazer Quebra Pela Qualidade da Carcaça"));
    // The screen is shown so the mouse click reaches the radio button, and clicking Sintético
    // switches tipoImpressao.
    tela.show();
    QTest::mouseClick(tela.rbSintetico, Qt::LeftButton);
    EXPECT_EQ(tela.tipoImpressao(), TCF_PesagemDesossaImpressao::Sintetico);
}

TEST_F(ImpressaoPesagens, AnOrderWithoutWeighingsHasNothingToPrint)
{
    for (auto tipo : {TCF_PesagemDesossaImpressao::Analitico, TCF_PesagemDesossaImpressao::Sintetico}) {
        SCOPED_TRACE(tipo);
        // The scripted dialogs collect each message shown into vistos, in the order shown.
        DialogosRoteirizados dialogos;
        EXPECT_EQ(relatorio(20012, tipo, true), QString());
        EXPECT_FALSE(QFile::exists(pasta_.filePath(QStringLiteral("relatorio.pdf"))));
        ASSERT_EQ(dialogos.vistos.size(), 1u);
        EXPECT_EQ(dialogos.vistos[0].texto, QStringLiteral("Não há nada a ser impresso!!!"));

        // Neither the preview nor the print dialog opens.
        ContextoOrdem contexto(20012);
        TF_PesagemDesossaImpressao tela(contexto);
        (tipo == TCF_PesagemDesossaImpressao::Sintetico ? tela.rbSintetico : tela.rbAnalitico)->setChecked(true);
        tela.B_Visualiza->click();
        tela.B_Imprime->click();
        // Preview and Print each add one more notice, taking the count from 1 to 3, and neither
        // opens its own dialog.
        ASSERT_EQ(dialogos.vistos.size(), 3u);
        EXPECT_EQ(dialogos.vistos[1].texto, QStringLiteral("Não há nada a ser impresso!!!"));
        EXPECT_EQ(dialogos.vistos[2].texto, QStringLiteral("Não há nada a ser impresso!!!"));
    }
}

// Order 10011: product 1001, Boi with three "Primeira" and one "Segunda", Vaca with one "Primeira".
TEST_F(ImpressaoPesagens, AnalyticListsEveryWeightByQuality)
{
    // Subtotals add the listed weights, e.g. 78,420 + 81,150 + 79,600 = 239,170 for Boi Primeira,
    // then + 80,310 = 319,48 for the product, and + 76,980 for Vaca = 396,460 overall.
    const QString texto = relatorio(10011, TCF_PesagemDesossaImpressao::Analitico, true);
    ASSERT_FALSE(texto.isEmpty());
    // The expected date comes from the order itself, so the test does not depend on the day it
    // runs.
    const QString hoje = ContextoOrdem(10011).data.toString(QStringLiteral("dd/MM/yyyy"));
    esperaEmOrdem(texto, {
        QStringLiteral("FRIGORÍFICO SERRA AZUL S.A."),
        QStringLiteral("Resumo de Pesagem para Desossa - Analítico"),
        QStringLiteral("Ordem de Produção: 10011"),
        QStringLiteral("Procedência: Abate próprio"),
        QStringLiteral("Data: ") + hoje,
        QStringLiteral("Placa: QRT4B17"),
        QStringLiteral("Total Estimado: 2400"),
        QStringLiteral("N. Certificado:"),
        QStringLiteral("Espécie: Boi"),
        QStringLiteral("Produto: 1001 - Traseiro Bovino Especial"),
        QStringLiteral("78,420 - 81,150 - 79,600 -"),
        QStringLiteral("Subtotal Qualidade: Primeira 3,00 239,170"),
        QStringLiteral("80,310 -"),
        QStringLiteral("Subtotal Qualidade: Segunda 1,00 80,310"),
        QStringLiteral("Total do Produto: 4,00 Peças 319,48 Kg Tara Média 3,300 Kg"),
        QStringLiteral("Total da Espécie: 4,00 319,48"),
        QStringLiteral("Espécie: Vaca"),
        QStringLiteral("Produto: 1001 - Traseiro Bovino Especial"),
        QStringLiteral("76,980 -"),
        QStringLiteral("Subtotal Qualidade: Primeira 1,00 76,980"),
        QStringLiteral("Total do Produto: 1,00 Peças 76,98 Kg"),
        QStringLiteral("Total da Espécie: 1,00 76,98"),
        QStringLiteral("Total Geral 5,000 396,460"),
        QStringLiteral("Talvo"),
        QStringLiteral("Página 1 de 1"),
    });
    // Each weight once.
    EXPECT_EQ(texto.count(QStringLiteral("78,420 -")), 1);
}

TEST_F(ImpressaoPesagens, WithoutTheBreakAllQualitiesFallIntoOneGroup)
{
    const QString texto = relatorio(10011, TCF_PesagemDesossaImpressao::Analitico, false);
    ASSERT_FALSE(texto.isEmpty());
    // Without the break, Boi's four weights run straight into the product total, with no subtotal
    // between them.
    esperaEmOrdem(texto, {
        QStringLiteral("Espécie: Boi"),
        QStringLiteral("78,420 - 81,150 - 79,600 - 80,310 - Total do Produto: 4,00 Peças 319,48 Kg"),
        QStringLiteral("Espécie: Vaca"),
        QStringLiteral("76,980 - Total do Produto: 1,00 Peças 76,98 Kg"),
        QStringLiteral("Total Geral 5,000 396,460"),
    });
    // The word Qualidade must vanish entirely, not just the subtotal lines.
    EXPECT_FALSE(texto.contains(QStringLiteral("Subtotal")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Qualidade")));
}

TEST_F(ImpressaoPesagens, SummarySumsEachQuality)
{
    struct Caso {
        bool quebra;
        QStringList partes;
    };
    // The summary prints piece counts as integers and weights with three decimals, unlike the
    // analytic totals (4,00 Peças 319,48 Kg).
    const Caso casos[] = {
        {true,
         {"Resumo de Pesagem para Desossa - Sintético", "Ordem de Produção: 10011", "Placa: QRT4B17", "Espécie: Boi",
          "Produto: 1001 - Traseiro Bovino Especial", "Qualidade: Primeira 3 Peças 239,170 Kg",
          "Qualidade: Segunda 1 Peças 80,310 Kg", "Total Produto: 4 Peças 319,480 Kg",
          "Total Espécie: 4 Peças 319,480 Kg", "Espécie: Vaca", "Qualidade: Primeira 1 Peças 76,980 Kg",
          "Total Produto: 1 Peças 76,980 Kg", "Total Espécie: 1 Peças 76,980 Kg", "Total Geral: 5 Peças 396,460 Kg"}},
        {false,
         {"Resumo de Pesagem para Desossa - Sintético", "Espécie: Boi", "Produto: 1001 - Traseiro Bovino Especial",
          "Total Produto: 4 Peças 319,480 Kg", "Total Espécie: 4 Peças 319,480 Kg", "Espécie: Vaca",
          "Total Produto: 1 Peças 76,980 Kg", "Total Geral: 5 Peças 396,460 Kg"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quebra);
        const QString texto = relatorio(10011, TCF_PesagemDesossaImpressao::Sintetico, c.quebra);
        ASSERT_FALSE(texto.isEmpty());
        esperaEmOrdem(texto, c.partes);
        // "Qualidade:" appears only with the break, and no single weight such as 78,420 is listed
        // in either summary.
        EXPECT_EQ(texto.contains(QStringLiteral("Qualidade:")), c.quebra);
        EXPECT_FALSE(texto.contains(QStringLiteral("78,420")));
    }
}

TEST_F(ImpressaoPesagens, PreviewAndPrintThroughThePrintScreen)
{
    ContextoOrdem contexto(10011);
    TF_PesagemDesossaImpressao tela(contexto);
    tela.show();
    DialogosRoteirizados dialogos;
    // The first scripted answer receives the preview: it shows it, checks the single-page status
    // and saves a screenshot to the configured folder, then returns 0 to end the dialog.
    dialogos.responde([&](QDialog& d) {
        auto& preview = static_cast<TF_Preview&>(d);
        preview.show();
        QApplication::setActiveWindow(&preview);
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página 1 de 1"));
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        EXPECT_TRUE(preview.grab().save(pasta + QStringLiteral("/impressao_pesagens_desossa.png")));
        return 0;
    });
    QTest::mouseClick(tela.B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, QStringLiteral("F_Preview"));
    // The analytic query is closed again after the preview.
    EXPECT_FALSE(tela.Q_Relatorio.active());

    const QString arquivo = pasta_.filePath(QStringLiteral("impresso.pdf"));
    // The second answer points the print dialog's printer at a PDF file and accepts, so the print
    // becomes a file the test can read back.
    dialogos.responde([&](QDialog& d) {
        static_cast<QPrintDialog&>(d).printer()->setOutputFileName(arquivo);
        return static_cast<int>(QDialog::Accepted);
    });
    // Switching to summary before printing shows the print follows the current choice.
    QTest::mouseClick(tela.rbSintetico, Qt::LeftButton);
    QTest::mouseClick(tela.B_Imprime, Qt::LeftButton);
    ASSERT_EQ(dialogos.vistos.size(), 2u);
    EXPECT_EQ(dialogos.vistos[1].objeto, QStringLiteral("PrintDialog1"));
    const QString texto = textoPdf(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo de Pesagem para Desossa - Sintético")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Geral: 5 Peças 396,460 Kg")));
}

// A suite of its own: it changes the tares of order 10012.
class ImpressaoTaraMedia : public ImpressaoPesagens {};

TEST_F(ImpressaoTaraMedia, AverageTareOfAllThreeTaresRoundedToThreeDecimals)
{
    // Boi of order 10012: (1 + 0,5 + 0,0015) and (null + 2 + null) over two weighings = 1,75075.
    db().exec("UPDATE talvo_pec.pesagem_desossa SET tara_gancheira = 1, tara_carretilha = 0.5, tara_balancim = 0.0015"
              " WHERE id_pesagem_desossa = 6");
    // Null tares add nothing, so this weighing contributes 2 to the sum.
    db().exec("UPDATE talvo_pec.pesagem_desossa SET tara_gancheira = NULL, tara_carretilha = 2, tara_balancim = NULL"
              " WHERE id_pesagem_desossa = 8");
    // 1,75075 rounds to 1,751 for Boi, while Vaca's single weighing keeps its 3,300 average.
    const QString texto = relatorio(10012, TCF_PesagemDesossaImpressao::Analitico, true);
    esperaEmOrdem(texto, {QStringLiteral("Espécie: Boi"),
                          QStringLiteral("Total do Produto: 2,00 Peças 116,58 Kg Tara Média 1,751 Kg"),
                          QStringLiteral("Espécie: Vaca"),
                          QStringLiteral("Total do Produto: 1,00 Peças 61,24 Kg Tara Média 3,300 Kg")});
}

} // namespace
} // namespace talvo::test
