// Printer graphics: the download port kept as PORT.INI's first-line record
// beside the label printer's section, the packages checked for the layouts
// in use, and their files sent to the port one by one, each logged and
// committed as it goes.

#include "ArquivoIni.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "GradeDados.h"
#include "RotinasBanco.h"
#include "SemImpressora.h"
#include "U_ImpressaoEtiquetaInternaGRF.h"
#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "U_PesagemQuarteioImpressora.h"
#include "U_PortaImpressao.h"

#include "Apresentador.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace talvo::test {
namespace {

// A fresh current folder, where the forms keep PORT.INI.
class PastaAtual {
public:
    // The constructor checks that the temporary folder exists and makes it the process's current
    // folder, so forms that open PORT.INI by relative name touch only this folder. EXPECT_TRUE is
    // non-fatal: if it fails, the test is marked failed but keeps running.
    PastaAtual() { EXPECT_TRUE(pasta_.isValid() && QDir::setCurrent(pasta_.path())); }
    // The destructor body runs before pasta_ is destroyed, so the old folder is current again
    // before the temporary one is deleted.
    ~PastaAtual() { QDir::setCurrent(anterior_); }

    QString caminho(const QString& nome) const { return pasta_.filePath(nome); }
    // Any earlier PORT.INI is removed first. An empty optional therefore leaves no file at all,
    // while an empty QByteArray leaves an empty file. On failure, ASSERT_TRUE in this void helper
    // returns only from the helper, not from the calling test.
    void escrevePortas(const std::optional<QByteArray>& conteudo) const
    {
        QFile::remove(caminho("PORT.INI"));
        if (!conteudo)
            return;
        QFile f(caminho("PORT.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*conteudo);
    }
    // A file that cannot be opened reads as a marker text instead of an empty array, so in a
    // failed comparison a missing file is told apart from an empty one.
    QByteArray le(const QString& nome) const
    {
        QFile f(caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }

private:
    // This is captured during member initialisation, before the constructor body switches the
    // current folder.
    const QString anterior_ = QDir::currentPath();
    QTemporaryDir pasta_;
};

// ---------------------------------------------------------------- graphic-download port form

class PortaGrf : public ::testing::Test {
protected:
    void SetUp() override { InstalaApresentador({}); }

    // gtest builds a new fixture object for each test, so every test starts in its own empty
    // folder.
    PastaAtual pasta;
    // From its use below, vistos collects every dialog or message shown, with its object name,
    // title and text, and responde sets how the next modal dialog is answered.
    DialogosRoteirizados operador;
};

TEST_F(PortaGrf, ShowsThePortOfTheFirstLineRecord)
{
    struct Caso {
        const char* nome;
        std::optional<QByteArray> conteudo;  // none: no file
        const char* esperado;
    };
    // Each case covers one parsing rule. The "several blanks" case reads "[PORTA]      COM2
    // \r\n" as "COM2", so blanks after the tag, trailing blanks and the CR are dropped. The path
    // case keeps its inner blank, so the value is trimmed, not cut at a blank.
    const Caso casos[] = {
        {"no file", std::nullopt, ""},
        {"one blank", "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n", "COM2"},
        {"several blanks", "[PORTA]      COM2   \r\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n", "COM2"},
        {"no blank, a path", "[PORTA]/tmp/saida grf.prn\n", "/tmp/saida grf.prn"},
        // The label printer's port section alone is no record of this port.
        {"only the label printer section", "[F_PesagemQuarteioImpressora]\nPORT=LPT1\n", ""},
    };
    // The file is written before each form is built and shown, so every form sees only its own
    // case.
    for (const auto& c : casos) {
        pasta.escrevePortas(c.conteudo);
        TF_PortaImpressao form;
        form.show();
        EXPECT_EQ(form.ComboBox1->currentText(), QString(c.esperado)) << c.nome;
    }

    // This form only checks fixed properties: title, group caption, the exact item list and the OK
    // button. What the last case left in PORT.INI does not matter here.
    TF_PortaImpressao form;
    EXPECT_EQ(form.windowTitle(), QString("Porta Impressão"));
    EXPECT_EQ(form.findChild<QGroupBox*>("GroupBox1")->title(), QString("Porta"));
    auto* combo = form.findChild<QComboBox*>("ComboBox1");
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    // The order is compared exactly, so adding or reordering a port in the form breaks this check.
    EXPECT_EQ(itens, QStringList({"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3",
                                  "COM4"}));
    auto* ok = form.findChild<QPushButton*>("BitBtn1");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QString("&OK"));
    EXPECT_EQ(ok->toolTip(), QString("Confirma a Porta de Impressão"));
}

TEST_F(PortaGrf, OkStoresTheRecordAsTheFirstLineKeepingTheLabelPrinterSection)
{
    struct Caso {
        const char* nome;
        std::optional<QByteArray> antes;
        QByteArray depois;
        const char* portaEtiqueta;  // what the label printer's port form reads afterwards
    };
    // In every case the record becomes the first line with exactly one blank. An existing "[PORTA]
    // LPT1" line is replaced, not duplicated, and every other section keeps its text and order.
    const Caso casos[] = {
        {"no file", std::nullopt, "[PORTA] COM2\n", "PRN"},
        {"only the label printer section", "[F_PesagemQuarteioImpressora]\nPORT=LPT1\n",
         "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n", "LPT1"},
        {"a record already there", "[PORTA]   LPT1\n[F_PesagemQuarteioImpressora]\nPORT=LPT2\n[Outra]\nX=1\n",
         "[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT2\n[Outra]\nX=1\n", "LPT2"},
    };
    for (const auto& c : casos) {
        pasta.escrevePortas(c.antes);
        TF_PortaImpressao form;
        form.show();
        // The surrounding blanks show that the choice is trimmed before it is stored: "  COM2 " is
        // written as "[PORTA] COM2".
        form.ComboBox1->setCurrentText("  COM2 ");
        form.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_FALSE(form.isVisible()) << c.nome;
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << c.nome;
        EXPECT_EQ(pasta.le("PORT.INI"), c.depois) << c.nome;
        // The label printer's form reads its port after the write, showing the record line does
        // not hide the section below it. In the third case it still finds LPT2; with no section at
        // all it reports PRN.
        EXPECT_EQ(TF_PesagemQuarteioImpressora().porta(), QString(c.portaEtiqueta)) << c.nome;
        // A second form re-reads the file, showing the stored line comes back as "COM2".
        TF_PortaImpressao denovo;
        denovo.show();
        EXPECT_EQ(denovo.ComboBox1->currentText(), QString("COM2")) << c.nome;
    }
    // A successful OK shows no message at all.
    EXPECT_TRUE(operador.vistos.empty());
}

TEST_F(PortaGrf, AnEmptyChoiceIsRefusedAndTheFormStaysOpen)
{
    // An empty choice and an all-blank one are both refused, which matches the trimming on save.
    for (const char* escolha : {"", "   "}) {
        // The list is cleared on each pass, so the size check counts only this pass's message.
        operador.vistos.clear();
        pasta.escrevePortas("[F_PesagemQuarteioImpressora]\nPORT=LPT1\n");
        TF_PortaImpressao form;
        form.show();
        form.ComboBox1->setCurrentText(escolha);
        form.findChild<QPushButton*>("BitBtn1")->click();
        EXPECT_TRUE(form.isVisible()) << '"' << escolha << '"';
        ASSERT_EQ(operador.vistos.size(), 1u);
        EXPECT_EQ(operador.vistos[0].texto, QString("A porta de impressão não foi selecionada!"));
        // The file is unchanged byte for byte, so a refused choice writes nothing.
        EXPECT_EQ(pasta.le("PORT.INI"), QByteArray("[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"));
    }
}

// ---------------------------------------------------------------- packages and sending

// The demo plant's packages 1 (LOGO.GRF, needed by layout 3) and 2 (SIF.GRF,
// needed by layout 1), plus: layout 3 needs package 2 as well; package 3 has
// one file and no layout; package 4 has no file.
constexpr const char* ConteudoRecicla = "^XA\r\n^FO10,10^FDReciclável — ação^FS\r\n^XZ";

class PacotesGrf : public DataAccessTest {
protected:
    // The extra rows are added once for the whole suite, after the base set-up, so every test sees
    // packages 1 to 4. The file content goes in as bound parameter $1; the send test later finds
    // its CRLFs and accented letters intact on the port.
    static void SetUpTestSuite()
    {
        DataAccessTest::SetUpTestSuite();
        db().exec("INSERT INTO talvo_pcp.pacote_grf (id_pacote_grf, descricao) VALUES"
                  " (3, 'Símbolo de reciclagem'), (4, 'Pacote vazio')");
        db().exec("INSERT INTO talvo_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)"
                  " VALUES (3, 3, 'RECICLA.GRF', $1)",
                  {std::string(ConteudoRecicla)});
        db().exec("INSERT INTO talvo_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (3, 2)");
    }
    void SetUp() override
    {
        DataAccessTest::SetUp();
        InstalaApresentador({});
        // ClientName is set to a known value so the log's workstation column can be compared with
        // "GRF-TESTE". TearDown puts the saved value back before the base tear-down.
        clienteAnterior_ = qgetenv("ClientName");
        qputenv("ClientName", "GRF-TESTE");
    }
    void TearDown() override
    {
        qputenv("ClientName", clienteAnterior_);
        DataAccessTest::TearDown();
    }

    // Values of a TALVO.CLAUSULA_IN key of the shared connection's session.
    static QList<double> chave(int chave)
    {
        // The query sorts by NUMERO so comparisons do not depend on insert order. NUMERO is read
        // as a float, hence the list of doubles.
        Query q;
        q.sql() << "SELECT NUMERO FROM TALVO.CLAUSULA_IN WHERE CHAVE = :CHAVE ORDER BY NUMERO";
        q.paramByName("CHAVE").setValue(chave);
        q.open();
        QList<double> valores;
        for (; !q.eof(); q.next())
            valores << q.fieldByName("NUMERO").asFloat();
        return valores;
    }
    // The key is cleared first, so it ends up holding exactly the given values and nothing left
    // from earlier.
    static void preencheChave(int chave, const QList<double>& valores)
    {
        LimpaClausulaIn(chave);
        for (double v : valores)
            InsereClausulaIn(chave, v);
    }
    // The check column of every row, as "1100".
    static QString marcas(const TGradeDados& grade)
    {
        QString m;
        // Position i of the string is row i of the grid in its shown order. Unlike coluna, values
        // are not trimmed.
        for (int i = 0; i < grade.quantidadeLinhas(); ++i)
            m += grade.valor(i, "SELECIONADO").toString();
        return m;
    }
    static QStringList coluna(const TGradeDados& grade, const char* campo)
    {
        QStringList valores;
        // Each value is trimmed, so blank-padded text compares equal to the bare string; a column
        // of only blanks becomes "".
        for (int i = 0; i < grade.quantidadeLinhas(); ++i)
            valores << grade.valor(i, campo).toString().trimmed();
        return valores;
    }
    static void clicaMarca(TGradeDados& grade, int linha)
    {
        QTableView* t = grade.tabela();
        // This clicks the centre of the row's first cell, toggling the check the way a user does.
        // The sequence test shows the click also makes that row current.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(linha, 0)).center());
    }
    // SQL NULL becomes "<null>", so a missing value shows up in failure output instead of an empty
    // string.
    std::string valor(const std::string& sql) const { return db().value(sql).value_or("<null>"); }
    // Tests compare this count before and after an action rather than against a fixed number, so
    // log rows left by other tests do not matter.
    int registrosEnvio() const { return std::stoi(valor("SELECT count(*) FROM talvo_pcp.arquivos_grf_impressao")); }

    // The sending form over the files of these packages, shown.
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF_Enviar> envio(const QString& porta, const QList<double>& pacotes)
    {
        // Key 1 carries the package ids read by CarregaArquivos(1). The port is handed to the form
        // directly.
        preencheChave(1, pacotes);
        auto f = std::make_unique<TF_ImpressaoEtiquetaInternaGRF_Enviar>(porta);
        EXPECT_TRUE(f->CarregaArquivos(1));
        f->show();
        return f;
    }
    static void enviar(TF_ImpressaoEtiquetaInternaGRF_Enviar& f) { f.findChild<QToolButton*>("B_Enviar")->click(); }
    static QStringList memo(const TF_ImpressaoEtiquetaInternaGRF_Enviar& f)
    {
        const QString texto = f.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        // An empty memo gives an empty list, not the one empty string that split would return.
        return texto.isEmpty() ? QStringList() : texto.split('\n');
    }

    PastaAtual pasta;
    DialogosRoteirizados operador;

private:
    QByteArray clienteAnterior_;
};

TEST_F(PacotesGrf, ThePackagesOfTheLayoutsInUseStartChecked)
{
    preencheChave(99, {2});  // left over: cleared before the layouts in use go in
    struct Visto {
        QStringList pacotes, layouts;
        QString marcas;
        bool primeiraAba = false, arquivos = false;
        QList<double> chave99;
    } visto;
    // The callback runs while the selection form is open modally. It records what is on screen,
    // then rejects so nothing further happens.
    operador.responde([&](QDialog& d) {
        d.show();
        auto* grade = d.findChild<TGradeDados*>("cxGrid1");
        visto = {coluna(*grade, "ID_PACOTE_GRF"),
                 coluna(*d.findChild<TGradeDados*>("cxGrid2"), "ID_LAYOUT_EXP"),
                 marcas(*grade),
                 d.findChild<QTabWidget*>("PageControl1")->currentIndex() == 0,
                 d.findChild<QToolButton*>("B_Arquivos")->isEnabled(),
                 chave(99)};
        return int(QDialog::Rejected);
    });
    // Layouts 1 and 3 both need package 2; layout 3 also needs package 1.
    CarregaPacotesGrf({QVariant(qlonglong(3)), QVariant(), QVariant(1.0)});

    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].objeto, QString("F_ImpressaoEtiquetaInternaGRF"));
    EXPECT_EQ(operador.vistos[0].titulo, QString("Selecionar Pacotes GRF"));
    EXPECT_EQ(visto.pacotes, QStringList({"1", "2", "3", "4"}));
    // "1100": packages 1 and 2 are needed by layouts 1 and 3. Package 3 has no layout and package
    // 4 has no file, so both start unchecked.
    EXPECT_EQ(visto.marcas, QString("1100"));
    EXPECT_EQ(visto.layouts, QStringList({"1", "3"}));
    EXPECT_EQ(visto.chave99, QList<double>({1, 3}));
    EXPECT_TRUE(visto.primeiraAba);
    EXPECT_TRUE(visto.arquivos);
}

TEST_F(PacotesGrf, SelectionButtonsAndCheckCells)
{
    preencheChave(99, {1, 3});
    TF_ImpressaoEtiquetaInternaGRF form;
    form.show();
    auto& grade = *form.cxGrid1;
    ASSERT_EQ(marcas(grade), QString("1100"));
    // Row 2 is made current so each button can be shown to leave the current row alone.
    grade.setLinhaAtual(2);
    struct Passo {
        const char* acao;
        const char* esperado;
    };
    // Trace from "1100": invert gives "0011", select all "1111", clear "0000". Inverting from all
    // clear gives "1111", and clear gives "0000" again.
    const Passo passos[] = {
        {"btnInverterSelecao", "0011"}, {"btnSelecionarTodos", "1111"}, {"btnDesmarcarTodos", "0000"},
        {"btnInverterSelecao", "1111"}, {"btnDesmarcarTodos", "0000"},
    };
    for (const auto& p : passos) {
        form.findChild<QPushButton*>(p.acao)->click();
        EXPECT_EQ(marcas(grade), QString(p.esperado)) << p.acao;
        EXPECT_EQ(grade.linhaAtual(), 2) << p.acao << ": the current row stays";
    }
    // From "0000", clicking row 1 gives "0100". Clicking row 3 then row 1 gives "0001", and row 1,
    // clicked last, becomes current.
    clicaMarca(grade, 1);
    EXPECT_EQ(marcas(grade), QString("0100"));
    clicaMarca(grade, 3);
    clicaMarca(grade, 1);
    EXPECT_EQ(marcas(grade), QString("0001"));
    EXPECT_EQ(grade.linhaAtual(), 1);
    EXPECT_TRUE(operador.vistos.empty());
}

TEST_F(PacotesGrf, FilesNeedTheGraphicPortRecord)
{
    // Neither case has a [PORTA] line: one has no file, the other only the label printer's
    // section.
    const std::optional<QByteArray> casos[] = {std::nullopt, QByteArray("[F_PesagemQuarteioImpressora]\nPORT=LPT1\n")};
    for (const auto& conteudo : casos) {
        operador.vistos.clear();
        pasta.escrevePortas(conteudo);
        preencheChave(99, {1, 3});
        preencheChave(1, {77});  // left over: cleared
        TF_ImpressaoEtiquetaInternaGRF form;
        form.show();
        form.B_Arquivos->click();
        ASSERT_EQ(operador.vistos.size(), 1u) << "no sending form is opened";
        EXPECT_EQ(operador.vistos[0].objeto, QString("mensagem"));
        EXPECT_EQ(operador.vistos[0].texto, QString("A porta de impressão não foi selecionada!"));
        // Key 1 is emptied even though the sending form never opens.
        EXPECT_TRUE(chave(1).isEmpty());
    }
}

TEST_F(PacotesGrf, NoCheckedPackageWithFilesIsWarned)
{
    pasta.escrevePortas("[PORTA] COM2\n");
    // -1 means no click at all. Row 3 is package 4, since rows run 1 to 4.
    for (int pacoteMarcado : {-1, 3}) {  // none checked; only package 4, which has no file
        operador.vistos.clear();
        preencheChave(99, {1, 3});
        TF_ImpressaoEtiquetaInternaGRF form;
        form.show();
        form.btnDesmarcarTodos->click();
        if (pacoteMarcado >= 0)
            clicaMarca(*form.cxGrid1, pacoteMarcado);
        form.B_Arquivos->click();
        ASSERT_EQ(operador.vistos.size(), 1u) << pacoteMarcado;
        EXPECT_EQ(operador.vistos[0].objeto, QString("mensagem"));
        EXPECT_EQ(operador.vistos[0].texto, QString("É Necessário selecionar ao menos um pacote com arquivo!"));
    }
}

TEST_F(PacotesGrf, PortaThenArquivosListsTheCheckedPackagesFilesForThatPort)
{
    pasta.escrevePortas("[F_PesagemQuarteioImpressora]\nPORT=LPT1\n");
    preencheChave(99, {1, 3});
    TF_ImpressaoEtiquetaInternaGRF form;
    form.show();
    // From "1100", clicking row 0 unchecks package 1 and clicking row 2 checks package 3, leaving
    // packages 2 and 3.
    clicaMarca(*form.cxGrid1, 0);  // package 2 stays
    clicaMarca(*form.cxGrid1, 2);  // package 3 joins

    // The port form opened by B_Porta is answered by choosing COM2 and pressing OK, and its own
    // result is returned.
    operador.responde([](QDialog& d) {
        d.show();
        d.findChild<QComboBox*>("ComboBox1")->setCurrentText("COM2");
        d.findChild<QPushButton*>("BitBtn1")->click();
        return d.result();
    });
    form.B_Porta->click();
    // The new record goes above the existing section, which stays as it was.
    EXPECT_EQ(pasta.le("PORT.INI"), QByteArray("[PORTA] COM2\n[F_PesagemQuarteioImpressora]\nPORT=LPT1\n"));

    struct Visto {
        QString porta;
        QStringList arquivos, pacotes, status;
        QString marcas;
        QList<double> chave1;
    } visto;
    operador.responde([&](QDialog& d) {
        // The cast depends on this being the sending form; vistos[1] below confirms its object
        // name.
        auto& envio = static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar&>(d);
        d.show();
        visto = {envio.sPorta, coluna(*envio.cxGrid1, "NOME_ARQUIVO"), coluna(*envio.cxGrid1, "DESCRICAO_PACOTE"),
                 {}, marcas(*envio.cxGrid1), chave(1)};
        for (int i = 0; i < envio.cxGrid1->quantidadeLinhas(); ++i)
            visto.status << envio.cxGrid1->valor(i, "STATUS").toString();
        return int(QDialog::Rejected);
    });
    form.B_Arquivos->click();

    ASSERT_EQ(operador.vistos.size(), 2u);
    EXPECT_EQ(operador.vistos[0].objeto, QString("F_PortaImpressao"));
    EXPECT_EQ(operador.vistos[1].objeto, QString("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    EXPECT_EQ(operador.vistos[1].titulo, QString("Selecionar Arquivos"));
    EXPECT_EQ(visto.porta, QString("COM2"));
    EXPECT_EQ(visto.arquivos, QStringList({"SIF.GRF", "RECICLA.GRF"}));
    EXPECT_EQ(visto.pacotes, QStringList({"Carimbo do SIF", "Símbolo de reciclagem"}));
    EXPECT_EQ(visto.marcas, QString("11"));
    // Before any send, each status holds 254 blanks. It is compared raw, with no trim, so the
    // padding itself is checked.
    EXPECT_EQ(visto.status, QStringList({QString(254, ' '), QString(254, ' ')}));
    // Key 1 holds the checked packages, 2 and 3, in order.
    EXPECT_EQ(visto.chave1, QList<double>({2, 3}));
}

TEST_F(PacotesGrf, SairClearsTheLayoutsInUse)
{
    preencheChave(99, {1, 3});
    TF_ImpressaoEtiquetaInternaGRF form;
    form.show();
    form.B_Sair->click();
    EXPECT_FALSE(form.isVisible());
    // Leaving the form empties key 99, the layouts-in-use key.
    EXPECT_TRUE(chave(99).isEmpty());
}

TEST_F(PacotesGrf, ASentFileIsWrittenUnchangedLoggedAndUnchecked)
{
    const QString porta = pasta.caminho("impressora.prn");
    {
        QFile velho(porta);  // longer than what is sent: the port is written from the start
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write(QByteArray(500, 'X'));
    }
    const int antes = registrosEnvio();
    // Server time is taken before sending, so the log's data_impressao can be bounded from both
    // sides.
    const std::string inicio = valor("SELECT localtimestamp(0)");
    auto f = envio(porta, {1, 3});
    // The rows are LOGO.GRF (package 1) then RECICLA.GRF (package 3). Unchecking row 0 leaves only
    // RECICLA.GRF to send.
    clicaMarca(*f->cxGrid1, 0);  // LOGO.GRF stays behind
    enviar(*f);

    // The port now holds exactly the file content: the 500 X's are gone, and the CRLFs and
    // accented letters are unchanged.
    EXPECT_EQ(pasta.le("impressora.prn"), QByteArray(ConteudoRecicla));
    EXPECT_EQ(memo(*f), QStringList({"SUCESSO: Arquivo RECICLA.GRF OK!"}));
    EXPECT_EQ(marcas(*f->cxGrid1), QString("00"));
    // Only the sent row gets a status. Row 0's blank padding trims to "".
    EXPECT_EQ(coluna(*f->cxGrid1, "STATUS"), QStringList({"", "Enviado com sucesso!"}));
    EXPECT_EQ(f->cxGrid1->linhaAtual(), 0);
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].texto, QString("Procedimento de Envio concluído!"));

    // Seen from another session: committed.
    ASSERT_EQ(registrosEnvio(), antes + 1);
    // The time check compares data_impressao between the captured start and the server's time now.
    // The id check needs an id above 1.
    const PgResult log = db().exec(
        "SELECT id_arquivos_grf, descricao_pacote, nome_arquivo, usuario_impressao, estacao_trabalho, porta_impressao,"
        "       data_impressao >= '" + inicio + "'::timestamp AND data_impressao <= localtimestamp(0),"
        "       id_arquivos_grf_impressao > 1"
        "  FROM talvo_pcp.arquivos_grf_impressao ORDER BY id_arquivos_grf_impressao DESC LIMIT 1");
    EXPECT_EQ(log.text(0, 0), "3");
    EXPECT_EQ(log.text(0, 1), "Símbolo de reciclagem");
    EXPECT_EQ(log.text(0, 2), "RECICLA.GRF");
    EXPECT_EQ(log.text(0, 3), valor("SELECT session_user"));
    EXPECT_EQ(log.text(0, 4), "GRF-TESTE");
    EXPECT_EQ(log.text(0, 5), porta.toStdString());
    EXPECT_EQ(log.text(0, 6), "t") << "server time of the send";
    EXPECT_EQ(log.text(0, 7), "t") << "id from the sequence";

    // Nothing is checked any more.
    operador.vistos.clear();
    // Sending again with nothing checked only warns: the memo stays empty and no log row is added.
    enviar(*f);
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].texto, QString("É Necessário selecionar ao menos um arquivo!"));
    EXPECT_TRUE(memo(*f).isEmpty());
    EXPECT_EQ(registrosEnvio(), antes + 1);
}

TEST_F(PacotesGrf, EveryFileFailsOnAPortThatCannotTakeIt)
{
    struct Caso {
        const char* nome;
        QString porta;
        QString falha;  // memo line before the file name
        int caixasDeErro;
    };
    // Only GENERIC shows an error box, one per file (3), before the summary. The other ports fail
    // silently with "Acesso Negado".
    const Caso casos[] = {
        {"GENERIC", "GENERIC", "FALHA: Porta inválida! (GENERIC). Arquivo ", 3},
        {"missing folder", pasta.caminho("nao-existe/impressora.prn"), "FALHA: Acesso Negado. Arquivo ", 0},
        {"a folder", pasta.caminho("."), "FALHA: Acesso Negado. Arquivo ", 0},
        {"PRN without a default printer", "PRN", "FALHA: Acesso Negado. Arquivo ", 0},
        {"TSPRN without a default printer", "TSPRN", "FALHA: Acesso Negado. Arquivo ", 0},
    };
    // This object is kept alive across every case, including the PRN and TSPRN ones.
    const SemImpressoraPadrao semImpressora;
    for (const auto& c : casos) {
        operador.vistos.clear();
        const int antes = registrosEnvio();
        auto f = envio(c.porta, {1, 2, 3});
        enviar(*f);
        EXPECT_EQ(memo(*f), QStringList({c.falha + "LOGO.GRF", c.falha + "SIF.GRF", c.falha + "RECICLA.GRF"})) << c.nome;
        // Failed files stay checked, unlike the sent file above, which was unchecked.
        EXPECT_EQ(marcas(*f->cxGrid1), QString("111")) << c.nome;
        EXPECT_EQ(coluna(*f->cxGrid1, "STATUS"), QStringList({"Falhou", "Falhou", "Falhou"})) << c.nome;
        // The box count is the error boxes plus one final summary message.
        ASSERT_EQ(operador.vistos.size(), size_t(c.caixasDeErro + 1)) << c.nome;
        for (int i = 0; i < c.caixasDeErro; ++i)
            EXPECT_EQ(operador.vistos[i].texto, QString("Porta inválida! (GENERIC)")) << c.nome;
        EXPECT_EQ(operador.vistos.back().texto,
                  QString("Procedimento de Envio concluído com falhas, verifique e tente novamente!"))
            << c.nome;
        // No log row is written for a file that failed.
        EXPECT_EQ(registrosEnvio(), antes) << c.nome;
    }
}

// A database of its own: the log refuses one file.
class PacotesGrfLogRecusado : public PacotesGrf {
protected:
    // This suite adds a trigger on top of the parent's rows: it raises an error whenever a log row
    // for file 3, RECICLA.GRF, is inserted.
    static void SetUpTestSuite()
    {
        PacotesGrf::SetUpTestSuite();
        db().exec("CREATE FUNCTION talvo_pcp.teste_recusa_log_grf() RETURNS trigger LANGUAGE plpgsql AS $$"
                  " BEGIN IF NEW.id_arquivos_grf = 3 THEN RAISE EXCEPTION 'registro recusado'; END IF;"
                  " RETURN NEW; END $$");
        db().exec("CREATE TRIGGER tg_recusa BEFORE INSERT ON talvo_pcp.arquivos_grf_impressao"
                  " FOR EACH ROW EXECUTE FUNCTION talvo_pcp.teste_recusa_log_grf()");
    }
};

TEST_F(PacotesGrfLogRecusado, AFileSentStaysLoggedWhenALaterOneFails)
{
    const int antes = registrosEnvio();
    auto f = envio(pasta.caminho("impressora.prn"), {1, 3});
    // Even inside a block the screen left open, each file sent is committed at once.
    shared().startTransaction();
    enviar(*f);

    // The database's message may run over several lines.
    const QString texto = memo(*f).join('\n');
    // The memo keeps file order: LOGO.GRF succeeds first, then the failure line carries the
    // database's message and ends with the file name.
    EXPECT_TRUE(texto.startsWith("SUCESSO: Arquivo LOGO.GRF OK!\nFALHA: ") && texto.contains("registro recusado") &&
                texto.endsWith(". Arquivo RECICLA.GRF"))
        << texto.toStdString();
    // "01": LOGO.GRF was sent and unchecked, while RECICLA.GRF failed and stays checked.
    EXPECT_EQ(marcas(*f->cxGrid1), QString("01"));
    EXPECT_EQ(coluna(*f->cxGrid1, "STATUS"), QStringList({"Enviado com sucesso!", "Falhou"}));
    ASSERT_FALSE(operador.vistos.empty());
    EXPECT_EQ(operador.vistos.back().texto,
              QString("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    EXPECT_EQ(registrosEnvio(), antes + 1);
    // The newest log row is LOGO.GRF, so the refused insert left no row behind.
    EXPECT_EQ(valor("SELECT nome_arquivo FROM talvo_pcp.arquivos_grf_impressao"
                    " ORDER BY id_arquivos_grf_impressao DESC LIMIT 1"),
              "LOGO.GRF");
}

TEST_F(PacotesGrf, Screenshots)
{
    // TALVO_SCREENSHOT_DIR comes from the build as a string macro, and mkpath creates the folder
    // if needed.
    const QDir capturas(QStringLiteral(TALVO_SCREENSHOT_DIR));
    ASSERT_TRUE(capturas.mkpath("."));
    // Each capture must both save and produce a non-empty file.
    auto grava = [&](QWidget& w, const char* nome) {
        const QString caminho = capturas.filePath(nome);
        EXPECT_TRUE(w.grab().save(caminho));
        EXPECT_GT(QFileInfo(caminho).size(), 0);
    };
    pasta.escrevePortas("[PORTA] COM2\n");
    TF_PortaImpressao porta;
    porta.show();
    grava(porta, "f_porta_impressao.png");

    preencheChave(99, {1, 3});
    TF_ImpressaoEtiquetaInternaGRF pacotes;
    pacotes.show();
    grava(pacotes, "f_impressao_etiqueta_interna_grf.png");
    pacotes.PageControl1->setCurrentIndex(1);
    grava(pacotes, "f_impressao_etiqueta_interna_grf_layouts.png");

    // Sending to GENERIC fails, so the capture shows the form after failed sends. Its error boxes
    // are handled by operador.
    auto f = envio("GENERIC", {1, 3});
    clicaMarca(*f->cxGrid1, 0);
    enviar(*f);
    grava(*f, "f_impressao_etiqueta_interna_grf_enviar.png");
}

} // namespace
} // namespace talvo::test
