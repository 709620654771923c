// Confirming a weighing from the screen on the demo plant: F5 records once,
// with what the screen shows; a weight out of the limits goes to the release
// dialog; the labels of a recorded weighing go to the screen's label port.
// The confirmation's own rules are tested on the session (test_sessao_confirma).

#include "SessaoPesagemTeste.h"
#include "TelaPesagem.h"

#include "FramesBalanca.h"

#include "NumEdit.h"
#include "U_MensagensPesagemDesossa.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>


namespace talvo::test {
namespace {

// Order 10011 (table 1001, product 1001: gross weight 80 kg, so with the
// demo's limits of 50 % a piece must weigh 40 to 120 kg) has five weighings.
constexpr qint64 Ordem = 10011;

// A frame of the demo terminal's scale.
QString quadroGenerico(double peso, bool estavel = true)
{
    return QString::fromLatin1(MontaFrame(LayoutFrame{}, peso, estavel));
}

class ConfirmaTest : public TelaPesagemTest {
protected:
    void SetUp() override
    {
        TelaPesagemTest::SetUp();
        // Every dialog is answered; what it said is kept. The weighing
        // message is cancelled (no supervisor releases the weight).
        dialogos.padrao = [this](QDialog& d) {
            if (auto* c = qobject_cast<QMessageBox*>(&d))
                avisos << c->text();
            for (const char* nome : {"lblPnlMsg", "Panel1", "lblMsg", "Label1"})
                if (auto* l = d.findChild<QLabel*>(QLatin1String(nome)); l && !l->text().trimmed().isEmpty())
                    avisos << l->text().trimmed();
            if (auto* m = qobject_cast<TF_MensagensPesagemDesossa*>(&d))
                m->B_Cancelar->click();
            return int(QDialog::Accepted);
        };
    }

    // The screen on the order, scale form, product 1001 typed, automatic weighing off, session open.
    TF_PesagemDesossaDetalhe& prepara(const char* produto = "1001")
    {
        TF_PesagemDesossaDetalhe& tela = abre(1, Ordem);
        tela.Edit3->setText(QLatin1String(produto));
        tela.CheckBox1->setChecked(false);
        tela.SpeedButton10->click();
        EXPECT_TRUE(tela.sessao().aquisicao().Pesando());
        return tela;
    }
    // The scale settles on this gross weight; true when the weight was taken.
    bool pesa(double bruto)
    {
        tela_->sessao().LeituraBalanca(quadroGenerico(bruto), false);
        return tela_->B_Confirma->isEnabled();
    }
    // The scale empties: the next weight may be taken.
    void esvazia() { tela_->sessao().LeituraBalanca(quadroGenerico(0, false), false); }

    int pesagens() const { return PesagensDaOrdem(db(), Ordem); }
    std::vector<std::string> novas() const { return PesagensNovas(db(), Ordem); }

    QStringList avisos;
};

class ConfirmaGrava : public ConfirmaTest {};
TEST_F(ConfirmaGrava, RecordsTheWeighingOnceWithItsValues)
{
    TF_PesagemDesossaDetalhe& tela = prepara();
    ASSERT_TRUE(pesa(85.0));
    EXPECT_DOUBLE_EQ(tela.Edit2->value(), 81.7) << "net of the trolley's 3.3 kg";
    tela.B_Confirma->click();
    EXPECT_EQ(avisos, QStringList());
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
    const auto r = db().exec("SELECT forma_entrada, usuario, tara_carretilha, nome_terminal, sequencial_produto,"
                             " date_trunc('day', data_movimento) = date_trunc('day', localtimestamp(0)),"
                             " sq_conta_corrente_entrada IS NOT NULL, id_local_producao IS NULL"
                             " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10011 AND numero = 6");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), "B");
    EXPECT_EQ(r.text(0, 1), "OPERADOR");
    EXPECT_EQ(r.text(0, 2), "3.3");
    EXPECT_EQ(r.text(0, 3), TerminalPesagem);
    EXPECT_EQ(r.text(0, 4), "101");
    EXPECT_EQ(r.text(0, 5), "t");
    EXPECT_EQ(r.text(0, 6), "t") << "the stock account has the weighing";
    EXPECT_EQ(r.text(0, 7), "t");
    EXPECT_TRUE(tela.Label28->isVisible()) << "Peso Confirmado!";
    EXPECT_EQ(tela.edtNumero->text(), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(tela.cxGrid1->valor(QStringLiteral("PESO")).toDouble(), 81.7);
    EXPECT_EQ(valor("SELECT situacao FROM talvo_pcp.ordem_producao WHERE id_ordem_producao = 10011"), "P");

    // Confirmed again, and the same weight read again: nothing more until the scale empties.
    tela.sessao().Confirma();
    EXPECT_FALSE(pesa(85.0));
    tela.sessao().Confirma();
    EXPECT_EQ(pesagens(), 6);
    esvazia();
    ASSERT_TRUE(pesa(90.0));
    tela.B_Confirma->click();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700", "7:86.700"}));
}

// Passing through the product edit without typing switches the scale off on
// the way in and on again on the way out: the weighing is open again and F1
// says so.
class ConfirmaPassagemProduto : public ConfirmaTest {};
TEST_F(ConfirmaPassagemProduto, LeavingTheProductUntypedReopensTheWeighing)
{
    TF_PesagemDesossaDetalhe& tela = prepara();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    tela.Edit3->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tela.Edit3->hasFocus(); }, Prazo));
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-&Abrir")) << "entering the product switches the scale off";
    // The reopened weighing takes the focus to the weight.
    tela.cmbOrdemProducao->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tela.Edit3->hasFocus(); }, Prazo));
    EXPECT_TRUE(tela.sessao().aquisicao().Pesando());
    EXPECT_EQ(tela.SpeedButton10->text(), QStringLiteral("F1-E&ncerrar"));
    esvazia();
    ASSERT_TRUE(pesa(85.0));
    tela.B_Confirma->click();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:81.700"}));
}

// A refusal the weighing message form shows cannot be released, and its
// Cancel writes the weighing log with what was refused.
class ConfirmaMensagemPesagem : public ConfirmaTest {};
TEST_F(ConfirmaMensagemPesagem, ARefusalIsLoggedWhenCancelled)
{
    db().exec("UPDATE talvo.config_talvo SET utiliza_rendimento = 1");
    bool liberavel = true;
    dialogos.responde([&](QDialog& d) {
        if (auto* m = qobject_cast<TF_MensagensPesagemDesossa*>(&d)) {
            liberavel = !m->B_Continuar->isHidden();
            avisos << m->Label1->text();
            m->B_Cancelar->click();
        }
        return int(QDialog::Rejected);
    });
    TF_PesagemDesossaDetalhe& tela = prepara();
    const std::string logs = valor("SELECT count(*) FROM talvo_pec.pesagem_desossa_log");
    tela.Edit4->clear();
    ASSERT_TRUE(pesa(85.0));
    tela.B_Confirma->click();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("É necessário informar o Lote!!!")});
    EXPECT_FALSE(liberavel) << "no supervisor releases a refusal";
    EXPECT_EQ(pesagens(), 5);
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa_log"), std::to_string(std::stoi(logs) + 1));
    EXPECT_EQ(valor("SELECT descricao || ':' || id_ordem_producao FROM talvo_pec.pesagem_desossa_log"
                    " ORDER BY id_pesagem_desossa_log DESC LIMIT 1"),
              "É necessário informar o Lote!!!:10011");
}

class ConfirmaLimites : public ConfirmaTest {};
TEST_F(ConfirmaLimites, TheMinimumIsAcceptedAndOneGramBelowIsRefused)
{
    TF_PesagemDesossaDetalhe& tela = prepara();
    tela.NumEdit1->setValue(0);
    emit tela.NumEdit1->editingFinished();

    ASSERT_TRUE(pesa(39.999));
    tela.B_Confirma->click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Peso Inválido !!! "))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral(" abaixo do peso mínimo 40.00"))) << avisos[0].toStdString();
    EXPECT_EQ(pesagens(), 5);
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_pec.pesagem_desossa_log WHERE descricao LIKE 'PESO INVÁLIDO - ID_PESAGEM: %'"),
              "1")
        << "the refused weight is logged";

    tela.SpeedButton10->click();  // the refusal closed the session
    esvazia();
    ASSERT_TRUE(pesa(40.0));
    tela.B_Confirma->click();
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:40.000"}));

    avisos.clear();
    esvazia();
    ASSERT_TRUE(pesa(120.001));
    tela.B_Confirma->click();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral(" acima do peso máximo 120.00"))) << avisos[0].toStdString();
    EXPECT_EQ(pesagens(), 6);
}

} // namespace
} // namespace talvo::test

// The labels of a recorded weighing, on a file port: the demo line's box
// label, the destination's label, a layout missing or inactive (told, the
// weighing stands), and a layout that fails (the weighing is undone).
namespace talvo::test {
namespace {

class ConfirmaEtiqueta : public ConfirmaTest {
protected:
    void SetUp() override
    {
        plantaNova();
        ConfirmaTest::SetUp();
    }
    // Only one of the two labels: the other would overwrite the file port.
    static void somenteEtiquetaDaLinha()
    {
        db().exec("UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0");
    }
    static void somenteEtiquetaDoDestino()
    {
        db().exec("UPDATE talvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 0 WHERE id_linha_producao = 1");
    }
    // Whether this process still holds the file open.
    static bool aberto(const QString& arquivo)
    {
        const QString alvo = QFileInfo(arquivo).canonicalFilePath();
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
            if (!alvo.isEmpty() && fd.symLinkTarget() == alvo)
                return true;
        return false;
    }
    // Confirms one weighing of this gross weight.
    void confirma(double bruto)
    {
        esvazia();
        ASSERT_TRUE(pesa(bruto));
        tela_->B_Confirma->click();
    }
};

TEST_F(ConfirmaEtiqueta, TheLineBoxLabelOfTheDemoPlant)
{
    somenteEtiquetaDaLinha();
    prepara();
    confirma(48.5);
    EXPECT_EQ(avisos, QStringList());
    const auto r = db().exec("SELECT to_char(id_pesagem_desossa, 'FM0000000000'), to_char(data_movimento, 'DD/MM/YYYY HH24:MI')"
                             " FROM talvo_pec.pesagem_desossa WHERE id_ordem_producao = 10011 AND numero = 6");
    ASSERT_EQ(r.rows(), 1);
    const QDate hoje = QDate::currentDate();
    const QString lote = QStringLiteral("L%1%2").arg(hoje.toString(QStringLiteral("yy"))).arg(hoje.dayOfYear(), 3, 10, QLatin1Char('0')) +
                         QStringLiteral("01");
    EXPECT_EQ(linhasEtiquetas(),
              (QStringList{
                  "^XA^CI27^PW800^LL480",
                  QStringLiteral("^FO30,25^A0N,30,30^FDFrigorífico Serra Azul S.A. - SIF 2154^FS"),
                  // A fixed-width register: every field padded to its width.
                  "^FO30,75^A0N,44,44^FD1001 - Traseiro Bovino Especial          ^FS",
                  QStringLiteral("^FO30,135^A0N,30,30^FDLinha: Desossa Bovinos  OP: 1001  Peça: 0006^FS"),
                  QStringLiteral("^FO30,180^A0N,56,56^FDPeso líquido: 45,200 kg^FS"),
                  "^FO30,215^A0N,26,26^FDCaixa: " + QString::fromStdString(r.text(0, 0)) + "   Lote: " + lote + "^FS",
                  QStringLiteral("^FO30,250^A0N,26,26^FDProdução: ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) +
                      "   Pesagem: " + QString::fromStdString(r.text(0, 1)) + "^FS",
                  "^FO30,300^BY2^BCN,100,Y,N,N^FDOP00000100100001001^FS",
                  "^FO640,300^XGR:SIF.GRF,6,6^FS",
                  "^XZ"}));
    // The label printer's code page, every line ended by CR LF.
    const QByteArray bytes = bytesEtiquetas();
    EXPECT_TRUE(bytes.contains("Pe\xE7" "a: 0006^FS\r\n^FO30,180"));
    EXPECT_TRUE(bytes.endsWith("^XZ\r\n"));
    EXPECT_FALSE(aberto(arquivoEtiquetas()));
}

TEST_F(ConfirmaEtiqueta, TheDestinationLabelAndALayoutMadeInactiveBetweenTwoWeighings)
{
    somenteEtiquetaDoDestino();
    prepara();
    confirma(48.5);
    EXPECT_EQ(avisos, QStringList());
    const QStringList linhas = linhasEtiquetas();
    ASSERT_EQ(linhas.size(), 8);
    // No carcass label was read: lot and day are empty pieces of their register.
    EXPECT_EQ(linhas.at(3), QString("^FO30,120^A0N,30,30^FDLOTE: DIA: ^FS"));
    EXPECT_TRUE(linhas.at(4).contains(QStringLiteral("PRODUÇÃO: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << linhas.at(4).toStdString();
    EXPECT_EQ(linhas.at(5), "^FO30,210^A0N,30,30^FDVALIDADE: " +
                                QDate::currentDate().addDays(10).toString(QStringLiteral("dd/MM/yyyy")) + "^FS");

    QFile::remove(arquivoEtiquetas());
    db().exec("UPDATE talvo_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2");
    confirma(50.0);
    EXPECT_EQ(avisos, QStringList{"O Layout (2) encontra-se inativo! Por favor, verifique!"});
    EXPECT_FALSE(QFile::exists(arquivoEtiquetas())) << "nothing printed";
    EXPECT_EQ(novas(), (std::vector<std::string>{"6:45.200", "7:46.700"})) << "the weighing stands";
    EXPECT_FALSE(tela_->sessao().marcas().v_erro) << "a weighing that stands leaves no refusal mark";
}

struct CasoSemLayout {
    const char* nome;
    const char* prepara;
    const char* mensagem;
};

class ConfirmaSemLayout : public ConfirmaEtiqueta, public ::testing::WithParamInterface<CasoSemLayout> {};

TEST_P(ConfirmaSemLayout, ToldToTheOperatorAndTheWeighingStands)
{
    db().exec(GetParam().prepara);
    prepara();
    confirma(48.5);
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8(GetParam().mensagem)});
    EXPECT_FALSE(QFile::exists(arquivoEtiquetas()));
    EXPECT_EQ(novas(), std::vector<std::string>{"6:45.200"});
    EXPECT_FALSE(tela_->sessao().marcas().v_erro) << "a weighing that stands leaves no refusal mark";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConfirmaSemLayout,
    ::testing::Values(
        CasoSemLayout{"DestinationWithout",
                      "UPDATE talvo_pec.destino_abate SET layout_etiqueta = NULL;"
                      "UPDATE talvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 0",
                      "É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"},
        CasoSemLayout{"LineWithout",
                      "UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0;"
                      "UPDATE talvo_pcp.linha_producao SET id_layout_etq_entrada_desossa = NULL",
                      "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"},
        CasoSemLayout{"LineInactive",
                      "UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0;"
                      "UPDATE talvo_ven.layout_exp SET ativo = NULL WHERE id_layout_exp = 1",
                      "O Layout (Etiqueta de caixa - Desossa) encontra-se inativo! Por favor, verifique!"}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoFalha {
    const char* nome;
    const char* prepara;
    const char* erro;
    bool criouArquivo;  // the output was opened before the failure
    const char* porta = nullptr;  // the label port, when not the test's file
};

class ConfirmaFalhaEtiqueta : public ConfirmaEtiqueta, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(ConfirmaFalhaEtiqueta, UndoesTheWeighingWithTheOutputClosed)
{
    db().exec(GetParam().prepara);
    const std::string estoque = valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto");
    prepara();
    if (GetParam().porta)
        tela_->impressora()->definePorta(QString::fromUtf8(GetParam().porta));
    confirma(48.5);
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].titulo, QStringLiteral(".:: Erro ::."));
    EXPECT_TRUE(dialogos.vistos[0].texto.contains(QString::fromUtf8(GetParam().erro)))
        << dialogos.vistos[0].texto.toStdString();
    EXPECT_EQ(novas(), std::vector<std::string>{});
    EXPECT_EQ(valor("SELECT count(*) FROM talvo_ven.conta_corrente_produto"), estoque);
    EXPECT_EQ(QFile::exists(arquivoEtiquetas()), GetParam().criouArquivo);
    EXPECT_FALSE(aberto(arquivoEtiquetas()));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConfirmaFalhaEtiqueta,
    ::testing::Values(
        CasoFalha{"DataStatementWithoutAParameter",
                  "UPDATE talvo_pcp.linha_producao SET localiza_op_said_prod_codbarra = 0 WHERE id_linha_producao = 1;"
                  "UPDATE talvo_ven.layout_exp SET sql = 'SELECT CAST(:LOTE AS varchar) AS \"LOTE\"' WHERE id_layout_exp = 2",
                  "Parâmetro \"DATA_PRODUCAO\" não encontrado!", true},
        CasoFalha{"FieldNamingAMissingColumn",
                  "UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0;"
                  "INSERT INTO talvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)"
                  " VALUES (9001, 104, 9, 'V', 'NAO_EXISTE')",
                  "Campo \"NAO_EXISTE\" não encontrado!", true},
        CasoFalha{"BadFormatMask",
                  "UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0;"
                  "UPDATE talvo_ven.layout_exp_campo SET formato = 'FM99990D000D' WHERE id_layout_exp_campo = 1020",
                  "decimal", true},
        CasoFalha{"PortCannotBeOpened", "UPDATE talvo_pec.destino_abate SET imprime_etiqueta = 0",
                  "Não foi possível abrir a porta de impressão \"/nonexistent/etiquetas.prn\"", false,
                  "/nonexistent/etiquetas.prn"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace talvo::test
