// Reports: pages laid out once and painted on PDF files and printers; the
// preview's page edit, keys and zoom list; the print screen's guard against a
// report started twice.

#include "C_Print_Form5.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "NumEdit.h"
#include "Query.h"
#include "Relatorio.h"
#include "U_Preview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>
#include <stdexcept>

namespace talvo::test {
namespace {

// Pages of a PDF file, counted from its page objects.
int paginasPdf(const QString& arquivo)
{
    // Reads the whole file as Latin-1 so each byte of the PDF maps to one character. It returns -1
    // when the file can't be opened, which never equals a page count a test expects.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The negative lookahead skips "/Type /Pages", the node of the page tree, so only page objects
    // are counted. The expression is static so it is compiled once for all calls.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?!s)"));
    int paginas = 0;
    for (auto it = pagina.globalMatch(QString::fromLatin1(f.readAll())); it.hasNext(); it.next())
        ++paginas;
    return paginas;
}

// The text checks need the external pdftotext program. Tests call this only after their other
// checks, so those still run and only the text part is skipped.
bool temPdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Text of one page of a PDF file, white space collapsed.
QString textoPdf(const QString& arquivo, int pagina)
{
    // "-f" and "-l" are both the requested page, so exactly one page is extracted. "-layout" keeps
    // the cells of a row on one line, and "-" writes the text to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                          QStringLiteral("-l"), QString::number(pagina), arquivo, QStringLiteral("-")});
    p.waitForFinished();
    // Collapsing white space lets tests match "Grupo B linha 021" however wide the columns were
    // padded.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

QString nome(int linha)
{
    // Zero-padded to three digits, e.g. 7 gives "linha 007". No name is then a prefix of another,
    // so counting nome(1) can't also count row 10 or 100.
    return QStringLiteral("linha %1").arg(linha, 3, 10, QLatin1Char('0'));
}

// Numbered rows on small pages, with group headers before the rows given.
class RelatorioLinhas : public Relatorio {
public:
    // grupos maps a row number to a header emitted just before that row. A6 pages with 8 mm
    // margins stay small, so 80 rows span several pages.
    explicit RelatorioLinhas(int linhas, std::map<int, QString> grupos = {})
        : Relatorio(QStringLiteral("Linhas numeradas")), linhas_(linhas), grupos_(std::move(grupos))
    {
        setLayoutPagina(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(8, 8, 8, 8),
                                    QPageLayout::Millimeter));
    }
    // Counts the calls of monta, so tests can check the layout was built once, or once more after
    // a failure.
    int montagens = 0;
    // Row 1 is the earliest row that can fail; 0 never equals a row number, so it disables the
    // failure.
    int falhaNaLinha = 0;  // a failure after this many rows; 0: none

protected:
    void monta() override
    {
        ++montagens;
        // Two columns with widths weighted 3 to 1; the value column is right-aligned.
        defineColunas({{QStringLiteral("Linha"), 3}, {QStringLiteral("Valor"), 1, Qt::AlignRight}});
        for (int i = 1; i <= linhas_; ++i) {
            // The throw comes before row falhaNaLinha is emitted, so rows 1 to falhaNaLinha-1 are
            // already laid out when it fails.
            if (i == falhaNaLinha)
                throw std::runtime_error("falha de leitura");
            if (auto g = grupos_.find(i); g != grupos_.end())
                cabecalhoGrupo(g->second);
            linha({nome(i), QString::number(i)});
        }
    }

private:
    int linhas_;
    std::map<int, QString> grupos_;
};

TEST(Relatorio, KeepsAGroupHeaderWithTheRowAfterIt)
{
    QTemporaryDir pasta;
    RelatorioLinhas todas(80);
    ASSERT_TRUE(todas.salvaPdf(pasta.filePath("todas.pdf")));
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext is not installed";
    // Rows on the first page.
    const QString primeira = textoPdf(pasta.filePath("todas.pdf"), 1);
    // Rows are emitted in order, so the count of consecutive names found on page 1 is the number
    // of rows that fit. The bounds make sure a page break exists to test.
    int cabem = 0;
    while (primeira.contains(nome(cabem + 1)))
        ++cabem;
    ASSERT_GT(cabem, 3);
    ASSERT_LT(cabem, 80);

    // The header would take the last line of the first page; it moves on with its row.
    RelatorioLinhas agrupado(cabem + 1, {{cabem, QStringLiteral("Grupo B")}});
    // With cabem+1 rows and the header before row cabem, rows 1 to cabem-1 plus the header would
    // fill page 1 and leave its row to page 2. For example, if 20 rows fit, rows 1–19 stay on page
    // 1, and the header, row 20 and row 21 go to page 2.
    const QString arquivo = pasta.filePath("agrupado.pdf");
    ASSERT_TRUE(agrupado.salvaPdf(arquivo));
    EXPECT_TRUE(textoPdf(arquivo, 1).contains(nome(cabem - 1)));
    EXPECT_FALSE(textoPdf(arquivo, 1).contains(QStringLiteral("Grupo B")));
    // Collapsed white space makes the header and the row after it read as one phrase.
    EXPECT_TRUE(textoPdf(arquivo, 2).contains(QStringLiteral("Grupo B ") + nome(cabem)));
}

TEST(Relatorio, LaysOutItsPagesOnceAndStartsAfreshAfterAFailure)
{
    // A failed build must leave nothing behind; the next call builds from scratch, and later calls
    // reuse the pages.
    QTemporaryDir pasta;
    RelatorioLinhas relatorio(60);
    relatorio.falhaNaLinha = 30;
    // paginas() runs monta, and the exception passes through it; gerado() stays false afterwards.
    EXPECT_THROW(relatorio.paginas(), std::runtime_error);
    EXPECT_FALSE(relatorio.gerado());

    relatorio.falhaNaLinha = 0;
    const int paginas = relatorio.paginas();
    const QString arquivo = pasta.filePath("linhas.pdf");
    ASSERT_TRUE(relatorio.salvaPdf(arquivo));
    EXPECT_EQ(relatorio.paginas(), paginas);
    // Two builds: the failed one and the one paginas() made. Saving the PDF and asking for pages
    // again did not build again.
    EXPECT_EQ(relatorio.montagens, 2);
    EXPECT_GE(paginas, 2);
    EXPECT_EQ(paginasPdf(arquivo), paginas);
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext is not installed";
    // No row of the failed attempt is left behind.
    QString texto;
    for (int p = 1; p <= paginas; ++p)
        texto += textoPdf(arquivo, p) + QLatin1Char(' ');
    // Rows 1 to 29 were laid out before the failure. Each name appearing exactly once shows none
    // of them was kept.
    EXPECT_EQ(texto.count(nome(1)), 1);
    EXPECT_EQ(texto.count(nome(60)), 1);
}

// The preview on the screen, showing the report's pages.
struct PreviewAberto {
    // Makes the preview the active window so focus and key clicks reach it as they would for an
    // operator; the tests show that showing it is what generates the pages.
    TF_Preview preview;
    explicit PreviewAberto(Relatorio& relatorio)
    {
        preview.Visualizador->setRelatorio(&relatorio);
        preview.show();
        QApplication::setActiveWindow(&preview);
    }
    // The viewer's vertical bar, whose value the tests compare against its minimum, maximum and
    // singleStep.
    QScrollBar* barra() { return preview.Visualizador->verticalScrollBar(); }
};

TEST(TF_Preview, PagesAreGeneratedWhenShown)
{
    RelatorioLinhas relatorio(80);
    TF_Preview preview;
    preview.Visualizador->setRelatorio(&relatorio);
    // Setting the report alone builds nothing; page 0 means no page is shown yet.
    EXPECT_FALSE(relatorio.gerado());
    EXPECT_EQ(preview.Visualizador->pagina(), 0);
    preview.show();
    QApplication::setActiveWindow(&preview);
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    EXPECT_TRUE(preview.Executed);
    EXPECT_EQ(preview.Visualizador->pagina(), 1);
    EXPECT_EQ(preview.NumEdit1->value(), 1);
    EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página 1 de %1").arg(relatorio.paginas()));

    // Shown again, the viewer starts over from the pages already laid out.
    preview.Visualizador->irPara(3);
    // After hide and show, the viewer returns to page 1, but montagens stays 1 because the
    // laid-out pages are reused.
    preview.hide();
    preview.show();
    QApplication::setActiveWindow(&preview);
    EXPECT_EQ(preview.Visualizador->pagina(), 1);
    EXPECT_EQ(relatorio.montagens, 1);
}

TEST(TF_Preview, AFailureWhileGeneratingIsShownOnce)
{
    // Records every dialog shown; it is created before the preview so the failure message shown
    // while opening it is captured.
    DialogosRoteirizados dialogos;
    RelatorioLinhas relatorio(80);
    relatorio.falhaNaLinha = 5;
    PreviewAberto aberto(relatorio);
    TF_Preview& p = aberto.preview;
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].texto, QStringLiteral("falha de leitura"));
    // After the failure there is no page: page 0 and an empty status text.
    EXPECT_EQ(p.Visualizador->pagina(), 0);
    EXPECT_EQ(p.L_Status->text(), QString());
    // Back in the page edit, the operator is not shown the failure again.
    p.CB_Zoom->setFocus();
    // Focus leaves the page edit and comes back, then a key is pressed. Neither may rebuild the
    // report or show the message again.
    p.NumEdit1->setFocus();
    QTest::keyClick(p.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(relatorio.montagens, 1);
}

TEST(TF_Preview, PageKeysScrollAndTurnPages)
{
    // Topo and Fim are the scroll bar's minimum and maximum.
    enum Base { Topo, Fim };
    struct Caso {
        const char* nome;
        int pagina;  // -1: the last
        Base rolagem;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int paginaEsperada;
        Base base;  // expected scroll: this end plus passos steps
        int passos;
    };
    // Each case starts on a page, scrolled to one end, presses a key, and expects a page and a
    // scroll of base + passos * singleStep. E.g. "PageUp scrolls ten steps" starts at the bottom
    // of page 2 and expects maximum minus ten steps.
    const Caso casos[] = {
        {"PageDown scrolls ten steps", 1, Topo, Qt::Key_PageDown, {}, 1, Topo, 10},
        {"PageDown at the bottom opens the next page at its top", 1, Fim, Qt::Key_PageDown, {}, 2, Topo, 0},
        {"PageDown at the bottom of the last page stays", -1, Fim, Qt::Key_PageDown, {}, -1, Fim, 0},
        {"PageUp scrolls ten steps", 2, Fim, Qt::Key_PageUp, {}, 2, Fim, -10},
        {"PageUp at the top opens the previous page at its bottom", 2, Topo, Qt::Key_PageUp, {}, 1, Fim, 0},
        {"PageUp at the top of the first page stays", 1, Topo, Qt::Key_PageUp, {}, 1, Topo, 0},
        {"Ctrl+End goes to the last page", 1, Fim, Qt::Key_End, Qt::ControlModifier, -1, Topo, 0},
        {"Ctrl+Home goes to the first page", -1, Fim, Qt::Key_Home, Qt::ControlModifier, 1, Topo, 0},
        {"End scrolls to the bottom", 2, Topo, Qt::Key_End, {}, 2, Fim, 0},
        {"Home scrolls to the top", 2, Fim, Qt::Key_Home, {}, 2, Topo, 0},
        {"Down scrolls one step", 2, Topo, Qt::Key_Down, {}, 2, Topo, 1},
        {"Up scrolls one step", 2, Fim, Qt::Key_Up, {}, 2, Fim, -1},
    };
    RelatorioLinhas relatorio(80);
    PreviewAberto aberto(relatorio);
    TVisualizadorRelatorio* v = aberto.preview.Visualizador;
    const int ultima = v->paginas();
    ASSERT_GE(ultima, 3);
    // If the page were shorter than ten steps, PageDown from the top would reach the bottom, and
    // the ten-step cases would look like the page-turn cases.
    ASSERT_GT(aberto.barra()->maximum(), 10 * aberto.barra()->singleStep()) << "the page must be taller than the view";
    // Resolves -1 to the last page, both for the start and for the expected page.
    auto pagina = [&](int p) { return p < 0 ? ultima : p; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The second argument true places the view at the bottom of the page.
        v->irPara(pagina(c.pagina), c.rolagem == Fim);
        QTest::keyClick(aberto.preview.NumEdit1, c.tecla, c.modificadores);
        const int esperada = pagina(c.paginaEsperada);
        EXPECT_EQ(v->pagina(), esperada);
        EXPECT_EQ(aberto.preview.NumEdit1->value(), esperada);
        EXPECT_EQ(aberto.preview.L_Status->text(), QStringLiteral("Página %1 de %2").arg(esperada).arg(ultima));
        const int extremo = c.base == Topo ? aberto.barra()->minimum() : aberto.barra()->maximum();
        EXPECT_EQ(aberto.barra()->value(), extremo + c.passos * aberto.barra()->singleStep());
    }
}

TEST(TF_Preview, ATypedPageIsShownOrTheNearestOne)
{
    struct Caso {
        const char* digitado;
        bool sai;  // leaves the edit instead of pressing Enter
        int esperada;  // -1: the last
    };
    // Out-of-range numbers go to the nearest page: 99 and 0 give the last and the first page.
    // 123456789012 exceeds the int range (2147483647) and still gives the last page. Leaving the
    // edit applies the number as Enter does.
    const Caso casos[] = {{"2", false, 2}, {"99", false, -1}, {"0", false, 1}, {"3", true, 3}, {"123456789012", true, -1}};
    RelatorioLinhas relatorio(80);
    PreviewAberto aberto(relatorio);
    TF_Preview& p = aberto.preview;
    const int ultima = p.Visualizador->paginas();
    ASSERT_GE(ultima, 3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        p.NumEdit1->setFocus();
        // Selecting all makes the typed digits replace the previous value instead of being
        // appended to it.
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, c.digitado);
        if (c.sai)
            p.CB_Zoom->setFocus();
        else
            QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        const int esperada = c.esperada < 0 ? ultima : c.esperada;
        EXPECT_EQ(p.Visualizador->pagina(), esperada);
        EXPECT_EQ(p.NumEdit1->value(), esperada);
        // Every typed page opens at its top.
        EXPECT_EQ(aberto.barra()->value(), 0);
    }
    // The toolbar's page buttons.
    p.findChild<QToolButton*>("B_Primeira")->click();
    // The first page's "previous" button leaves the page unchanged.
    EXPECT_EQ(p.Visualizador->pagina(), 1);
    p.findChild<QToolButton*>("B_Anterior")->click();
    EXPECT_EQ(p.Visualizador->pagina(), 1);
    p.findChild<QToolButton*>("B_Proxima")->click();
    EXPECT_EQ(p.Visualizador->pagina(), 2);
    p.findChild<QToolButton*>("B_Ultima")->click();
    EXPECT_EQ(p.NumEdit1->value(), ultima);
}

TEST(TF_Preview, ZoomList)
{
    // Largura fits the width, Inteira fits the whole page, and Percentual is a fixed scale.
    enum Ajuste { Largura, Inteira, Percentual };
    struct Caso {
        const char* texto;
        Ajuste ajuste;
        int percentual;
    };
    const Caso casos[] = {
        {"Página Inteira", Inteira, 0}, {"Tamanho Normal", Percentual, 100}, {"10%", Percentual, 10},
        {"25%", Percentual, 25},        {"50%", Percentual, 50},             {"75%", Percentual, 75},
        {"100%", Percentual, 100},      {"150%", Percentual, 150},           {"Largura da Página", Largura, 0},
    };
    RelatorioLinhas relatorio(20);
    PreviewAberto aberto(relatorio);
    TF_Preview& p = aberto.preview;
    QStringList itens;
    for (int i = 0; i < p.CB_Zoom->count(); ++i)
        itens << p.CB_Zoom->itemText(i);
    EXPECT_EQ(itens, QStringList({"Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%",
                                  "75%", "100%", "150%"}));
    // The list opens on fit-width, its first item.
    EXPECT_EQ(p.CB_Zoom->currentIndex(), 0);
    const QWidget* folha = p.Visualizador->widget();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        p.CB_Zoom->setFocus();
        p.CB_Zoom->setCurrentIndex(p.CB_Zoom->findText(QString::fromUtf8(c.texto)));
        // Handles the posted resize events so the viewport reflects the sheet's new size before it
        // is measured.
        QCoreApplication::sendPostedEvents();  // the scroll bars follow the page's new size
        const QSize vista = p.Visualizador->viewport()->size();
        switch (c.ajuste) {
        case Largura:
            // Fit-width leaves 20 pixels beside the sheet, allowing 1 pixel of rounding, and the
            // page is then taller than the view.
            EXPECT_NEAR(folha->width(), vista.width() - 20, 1);
            EXPECT_GT(folha->height(), vista.height());
            break;
        case Inteira:
            EXPECT_LE(folha->width(), vista.width() - 20);
            EXPECT_NEAR(folha->height(), vista.height() - 20, 1);
            break;
        case Percentual:
            // The scale is pixels per point: percentage/100 × dpi/72, a point being 1/72 inch. At
            // 96 dpi and 50%, it is 0.5 × 96 / 72 ≈ 0.667, so the A6 width of about 297.6 points
            // becomes about 198 pixels.
            EXPECT_DOUBLE_EQ(p.Visualizador->escala(), c.percentual / 100.0 * p.logicalDpiX() / 72.0);
            EXPECT_NEAR(folha->width(), relatorio.layoutPagina().fullRect(QPageLayout::Point).width() * p.Visualizador->escala(), 1);
            break;
        }
        // Picking a zoom returns focus to the page edit.
        EXPECT_TRUE(p.NumEdit1->hasFocus());
    }
}

TEST(TF_Preview, PrintsThePagesChosenInThePrintDialog)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("impresso.pdf");
    RelatorioLinhas relatorio(80);
    PreviewAberto aberto(relatorio);
    const int paginas = relatorio.paginas();
    ASSERT_GE(paginas, 3);
    // Created after the preview opened, so only the print dialogs are recorded.
    DialogosRoteirizados dialogos;
    QToolButton* imprime = aberto.preview.findChild<QToolButton*>("B_Imprime");
    // Cancelled: nothing is printed.
    imprime->click();
    // The first click has no scripted answer. The dialog is recorded under its object name, and
    // the test expects nothing to be printed.
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, "PrintDialog1");

    // The answer sends the printer output to a PDF file, asks for pages 2 to 3, and accepts.
    dialogos.responde([&](QDialog& d) {
        QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
        impressora->setOutputFileName(arquivo);
        impressora->setPrintRange(QPrinter::PageRange);
        impressora->setFromTo(2, 3);
        return static_cast<int>(QDialog::Accepted);
    });
    imprime->click();
    EXPECT_EQ(dialogos.vistos.size(), 2u);
    // Only the chosen range is printed; the footers keep the report's own numbering, "2 of N" and
    // "3 of N", instead of starting again at 1.
    EXPECT_EQ(paginasPdf(arquivo), 2);
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(textoPdf(arquivo, 1).contains(QStringLiteral("Página 2 de %1").arg(paginas)));
    EXPECT_TRUE(textoPdf(arquivo, 2).contains(QStringLiteral("Página 3 de %1").arg(paginas)));
}

TEST(TF_Print_Form5, AReportStartedTwiceRunsOnce)
{
    DialogosRoteirizados dialogos;
    TF_Print_Form5 tela;
    tela.show();
    // Of the three buttons checked, only the preview button is visible.
    EXPECT_TRUE(tela.B_Visualiza->isVisible());
    EXPECT_FALSE(tela.B_Exportar->isVisible());
    EXPECT_FALSE(tela.B_Envia->isVisible());

    RelatorioLinhas relatorio(10);
    int execucoes = 0;
    // The preview handler opens the preview dialog. While it is open, the scripted answer clicks
    // both buttons again with BotaoClicado set, and those clicks must not run, so execucoes stays
    // 1.
    tela.EventoVisualizaFilho = [&](QObject* sender) {
        ++execucoes;
        EXPECT_EQ(sender, tela.B_Visualiza);
        tela.Preview(relatorio);
    };
    tela.EventoImprimeFilho = [&](QObject*) { ++execucoes; };
    // While the preview is open, the buttons are clicked again.
    dialogos.responde([&](QDialog&) {
        EXPECT_TRUE(tela.BotaoClicado);
        tela.B_Visualiza->click();
        tela.B_Imprime->click();
        return 0;
    });
    tela.B_Visualiza->click();
    EXPECT_EQ(execucoes, 1);
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, "F_Preview");
    EXPECT_EQ(dialogos.vistos[0].titulo, QStringLiteral("Visualização"));
    // The flag is cleared once the report returns, so the screen can start a report again.
    EXPECT_FALSE(tela.BotaoClicado);

    // A report that failed is shown the failure and can be started again.
    tela.EventoImprimeFilho = [&](QObject* sender) {
        // The print handler throws. The screen shows its message, clears the flag, and accepts the
        // next click: execucoes reaches 3 (first preview, failed print, second preview).
        ++execucoes;
        EXPECT_EQ(sender, tela.B_Imprime);
        throw std::runtime_error("impressora desligada");
    };
    tela.B_Imprime->click();
    ASSERT_EQ(dialogos.vistos.size(), 2u);
    EXPECT_EQ(dialogos.vistos[1].texto, QStringLiteral("impressora desligada"));
    EXPECT_FALSE(tela.BotaoClicado);
    tela.B_Visualiza->click();
    EXPECT_EQ(execucoes, 3);
    ASSERT_EQ(dialogos.vistos.size(), 3u);
    EXPECT_EQ(dialogos.vistos[2].objeto, "F_Preview");
}

// The deboning weighings of the demo plant by species and product.
class RelatorioPesagens : public Relatorio {
public:
    // Landscape A6 keeps pages small, so the weighings span at least two pages.
    RelatorioPesagens() : Relatorio(QStringLiteral("Pesagens da Desossa"))
    {
        setLayoutPagina(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Landscape, QMarginsF(8, 8, 8, 8),
                                    QPageLayout::Millimeter));
        setSistema(QStringLiteral("Talvo"));
    }

protected:
    void monta() override
    {
        // Sorting by species, product code, order and number makes each species and each product
        // one unbroken run of rows, which the break logic below relies on.
        carregaEmpresa();
        Query q;
        q.sql() << "SELECT ESPG.DESCRICAO AS ESPECIE, PROD.CODIGO_PRODUTO, PROD.DESCRICAO AS PRODUTO,"
                << "       PESD.ID_ORDEM_PRODUCAO, PESD.NUMERO, PESD.DATA_MOVIMENTO, PESD.PESO"
                << "  FROM TALVO_PEC.PESAGEM_DESOSSA PESD"
                << "  JOIN TALVO_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = PESD.SEQUENCIAL_PRODUTO"
                << "  LEFT JOIN TALVO_PEC.ESPECIE_GADO ESPG ON ESPG.ID_ESPECIE_GADO = PESD.ID_ESPECIE_GADO"
                << " ORDER BY ESPG.DESCRICAO, PROD.CODIGO_PRODUTO, PESD.ID_ORDEM_PRODUCAO, PESD.NUMERO";
        q.open();
        // The record count goes into the page header, which the test expects on every page.
        setCamposCabecalho({{QStringLiteral("Pesagens:"), QString::number(q.recordCount())}});
        defineColunas({{QStringLiteral("OP/Nº"), 2},
                       {QStringLiteral("Hora"), 1.5},
                       {QStringLiteral("Peças"), 1.5, Qt::AlignRight},
                       {QStringLiteral("Peso (kg)"), 2, Qt::AlignRight}});
        auto peso = [](double kg) { return QString::number(kg, 'f', 3); };
        // Counts pieces and adds kilograms; there is one sum each for the species, the product and
        // the whole report.
        struct Soma {
            int pecas = 0;
            double kg = 0;
            void soma(double peso)
            {
                ++pecas;
                kg += peso;
            }
        } especie, produto, geral;
        auto total = [&](const QString& rotulo, const Soma& s) {
            rodapeGrupo({rotulo, QString(), QString::number(s.pecas), peso(s.kg)});
        };
        QString especieAtual, produtoAtual;
        for (q.first(); !q.eof(); q.next()) {
            const QString esp = q.fieldByName("ESPECIE").asString();
            const QString prod = q.fieldByName("CODIGO_PRODUTO").asString();
            // A null current value means no group is open. The product closes before the species
            // so its footer comes first, and std::exchange prints the sum while resetting it. E.g.
            // rows (A,10), (A,11), (B,10): row 2 closes product 10; row 3 closes product 11, then
            // species A, then opens B and 10.
            if (!produtoAtual.isNull() && (esp != especieAtual || prod != produtoAtual)) {
                total(QStringLiteral("Total do Produto:"), std::exchange(produto, {}));
                produtoAtual = QString();
            }
            if (!especieAtual.isNull() && esp != especieAtual) {
                total(QStringLiteral("Total da Espécie:"), std::exchange(especie, {}));
                especieAtual = QString();
            }
            // A header is emitted only for a group just opened; the product header is at level 1,
            // under the species.
            if (especieAtual.isNull())
                cabecalhoGrupo(QStringLiteral("Espécie: ") + esp);
            if (produtoAtual.isNull())
                cabecalhoGrupo(QStringLiteral("Produto: %1 - %2").arg(prod, q.fieldByName("PRODUTO").asString()), 1);
            especieAtual = esp;
            produtoAtual = prod;
            const double kg = q.fieldByName("PESO").asFloat();
            // The pieces column stays empty on single weighings; only the totals fill it.
            linha({q.fieldByName("ID_ORDEM_PRODUCAO").asString() + '/' + q.fieldByName("NUMERO").asString(),
                   q.fieldByName("DATA_MOVIMENTO").asDateTime().toString("hh:mm"), QString(), peso(kg)});
            for (Soma* s : {&especie, &produto, &geral})
                s->soma(kg);
        }
        // The last product and species are closed after the loop, since no later row changes them.
        total(QStringLiteral("Total do Produto:"), produto);
        total(QStringLiteral("Total da Espécie:"), especie);
        // The grand total is a summary that the test expects on the last page only.
        resumo({QStringLiteral("Total Geral"), QString(), QString::number(geral.pecas), peso(geral.kg)});
    }
};

class RelatorioBanco : public DataAccessTest {};

TEST_F(RelatorioBanco, WeighingsOfThePlantToPdf)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("pesagens.pdf");
    RelatorioPesagens relatorio;
    const int paginas = relatorio.paginas();
    ASSERT_GE(paginas, 2);
    ASSERT_TRUE(relatorio.salvaPdf(arquivo));
    EXPECT_EQ(paginasPdf(arquivo), paginas);
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext is not installed";

    Query q;
    // Builds each key the same way the report's first column joins order and number.
    q.sql() << "SELECT ID_ORDEM_PRODUCAO || '/' || NUMERO AS CHAVE FROM TALVO_PEC.PESAGEM_DESOSSA";
    q.open();
    ASSERT_GT(q.recordCount(), 20);
    QString todas;
    for (int p = 1; p <= paginas; ++p) {
        SCOPED_TRACE(p);
        const QString texto = textoPdf(arquivo, p);
        // Every page: header, captions and footer.
        EXPECT_TRUE(texto.contains(QStringLiteral("FRIGORÍFICO SERRA AZUL S.A.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Pesagens da Desossa")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Pesagens: %1").arg(q.recordCount())));
        EXPECT_TRUE(texto.contains(QStringLiteral("OP/Nº Hora Peças Peso (kg)")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Talvo")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(paginas)));
        // The grand total appears on the last page and on no other.
        EXPECT_EQ(texto.contains(QStringLiteral("Total Geral")), p == paginas);
        todas += texto + QLatin1Char(' ');
    }
    // Every weighing once, none lost or repeated at a page break.
    for (q.first(); !q.eof(); q.next()) {
        const QString chave = q.fieldByName("CHAVE").asString();
        // The spaces around the key stop "12/3" from matching inside "112/34"; this works because
        // the extracted text has single spaces.
        EXPECT_EQ(todas.count(QLatin1Char(' ') + chave + QLatin1Char(' ')), 1) << chave.toStdString();
    }
}

TEST_F(RelatorioBanco, PreviewOfTheReport)
{
    DialogosRoteirizados dialogos;
    TF_Print_Form5 tela;
    RelatorioPesagens relatorio;
    tela.EventoVisualizaFilho = [&](QObject*) { tela.Preview(relatorio); };
    // The scripted answer runs while the preview dialog is open. It saves two screen images to the
    // folder named by TALVO_SCREENSHOT_DIR: one at the default zoom, and one of page 2 with the
    // whole page fitted.
    dialogos.responde([&](QDialog& d) {
        auto& preview = static_cast<TF_Preview&>(d);
        preview.show();
        QApplication::setActiveWindow(&preview);
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página 1 de %1").arg(relatorio.paginas()));
        const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
        QDir().mkpath(pasta);
        EXPECT_TRUE(preview.grab().save(pasta + QStringLiteral("/preview_relatorio.png")));
        preview.CB_Zoom->setCurrentIndex(preview.CB_Zoom->findText(QStringLiteral("Página Inteira")));
        preview.Visualizador->irPara(2);
        EXPECT_TRUE(preview.grab().save(pasta + QStringLiteral("/preview_relatorio_pagina_inteira.png")));
        return 0;
    });
    tela.B_Visualiza->click();
    ASSERT_EQ(dialogos.vistos.size(), 1u);
    EXPECT_EQ(dialogos.vistos[0].objeto, "F_Preview");
}

} // namespace
} // namespace talvo::test
