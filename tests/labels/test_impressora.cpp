// The label printer's port form: the port kept in the terminal's PORT.INI is
// read on creation and written back on every way of closing, without touching
// the graphic port's first-line record or other sections.

#include "U_PesagemQuarteioImpressora.h"

#include "Apresentador.h"
#include "Dialogos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using talvo::TF_PesagemQuarteioImpressora;

// Runs in a fresh current folder, where the form keeps PORT.INI.
class Impressora : public ::testing::Test {
protected:
    // The form keeps PORT.INI in the current folder, so each test first moves into its own
    // temporary folder. A failed ASSERT ends SetUp before any test body runs, so no test can touch
    // the folder the run started in.
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        ASSERT_TRUE(QDir::setCurrent(pasta.path()));
        talvo::InstalaApresentador({});
    }
    // Goes back to the folder captured in `anterior`. The temporary folder is removed later, when
    // `pasta` is destroyed with the fixture, and by then it is no longer the current folder.
    void TearDown() override { QDir::setCurrent(anterior); }

    // WriteOnly truncates, so each call replaces the whole file. Inside a void helper, ASSERT
    // returns only from the helper, not from the test.
    void escrevePortas(const QByteArray& conteudo)
    {
        QFile f(pasta.filePath("PORT.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Uses EXPECT rather than ASSERT because the helper returns a value. A missing file records a
    // failure and yields an empty array.
    QByteArray portas() const
    {
        QFile f(pasta.filePath("PORT.INI"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Initialised when the fixture is constructed, before SetUp changes folder, so it holds the
    // folder the run started in.
    const QString anterior = QDir::currentPath();
    QTemporaryDir pasta;
    // Tests read `operador.vistos` to see which dialogs appeared, with their title and text.
    talvo::test::DialogosRoteirizados operador;
};

TEST_F(Impressora, WithoutAFileStartsOnTheFirstPort)
{
    TF_PesagemQuarteioImpressora form;
    EXPECT_EQ(form.objectName(), QString("F_PesagemQuarteioImpressora"));
    EXPECT_EQ(form.windowTitle(), QString("Impressora"));
    EXPECT_EQ(form.findChild<QGroupBox*>("GroupBox1")->title(), QString("Porta Impressora"));
    auto* combo = form.findChild<QComboBox*>("ComboBox1");
    ASSERT_TRUE(combo);
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    EXPECT_EQ(itens, QStringList({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(form.porta(), QString("PRN"));
    // With no PORT.INI the combo selects its first item, and this check shows that creating the
    // form never writes the file.
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath("PORT.INI"))) << "creating only reads";
}

TEST_F(Impressora, ReadsTheStoredPortOnCreation)
{
    // Both a name from the combo's list and a path outside it are read back exactly as stored. The
    // `[PORTA] COM1` first line is not what the form reads.
    for (const char* guardada : {"COM2", "/tmp/x/etiqueta.txt"}) {
        escrevePortas(QByteArray("[PORTA] COM1\n[F_PesagemQuarteioImpressora]\nPORT=") + guardada + "\n");
        TF_PesagemQuarteioImpressora form;
        EXPECT_EQ(form.porta(), QString(guardada));
    }
}

TEST_F(Impressora, ClosingStoresTheTypedPortAndKeepsTheRestOfTheFile)
{
    struct Caso {
        const char* nome;
        std::function<void(TF_PesagemQuarteioImpressora&)> fecha;
    };
    const Caso casos[] = {
        {"&Sair", [](TF_PesagemQuarteioImpressora& f) { f.findChild<QToolButton*>("B_Sair")->click(); }},
        {"Esc", [](TF_PesagemQuarteioImpressora& f) { QTest::keyClick(f.ComboBox1, Qt::Key_Escape); }},
        {"window closed", [](TF_PesagemQuarteioImpressora& f) { f.close(); }},
    };
    // The file is rewritten on every pass, so each way of closing starts from LPT2. The expected
    // bytes show that only PORT in the form's own section changes, while the first line and the
    // [Outra] section stay as they were.
    for (const auto& c : casos) {
        escrevePortas("[PORTA] COM1\n[F_PesagemQuarteioImpressora]\nPORT=LPT2\n[Outra]\nX=1\n");
        TF_PesagemQuarteioImpressora form;
        form.show();
        // Selecting all first makes the typed text replace LPT2 instead of being appended to it.
        form.ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(form.ComboBox1->lineEdit(), "/dev/usb/lp0");
        c.fecha(form);
        EXPECT_FALSE(form.isVisible()) << c.nome;
        EXPECT_EQ(portas(),
                  QByteArray("[PORTA] COM1\n[F_PesagemQuarteioImpressora]\nPORT=/dev/usb/lp0\n[Outra]\nX=1\n"))
            << c.nome;
        // A fresh form reads the stored value back, which shows the write reached the file before
        // the next creation.
        EXPECT_EQ(TF_PesagemQuarteioImpressora().porta(), QString("/dev/usb/lp0")) << c.nome;
    }
    // None of the three closings showed a dialog.
    EXPECT_TRUE(operador.vistos.empty());
}

TEST_F(Impressora, APortThatCannotBeStoredIsReportedOnce)
{
    // A folder named PORT.INI cannot be opened as a file for writing, so storing the port must
    // fail on close.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("PORT.INI"));
    TF_PesagemQuarteioImpressora form;
    form.show();
    form.definePorta("LPT1");
    form.findChild<QToolButton*>("B_Sair")->click();
    EXPECT_FALSE(form.isVisible());
    // Exactly one error dialog is shown, its text names the file, and the form still closes.
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].titulo, QString("Erro"));
    EXPECT_TRUE(operador.vistos[0].texto.contains("PORT.INI")) << operador.vistos[0].texto.toStdString();
}

// What the weighing screen does on show: back to the first port, then its own choice.
TEST_F(Impressora, TheWeighingScreenResetsAndSetsThePort)
{
    escrevePortas("[F_PesagemQuarteioImpressora]\nPORT=/tmp/x/etiqueta.txt\n");
    TF_PesagemQuarteioImpressora form;
    // The stored path is ignored here: PrimeiraOpcao goes back to PRN, and definePorta then takes
    // either a listed name or free text.
    form.PrimeiraOpcao();
    EXPECT_EQ(form.porta(), QString("PRN"));
    form.definePorta("LPT3");
    EXPECT_EQ(form.porta(), QString("LPT3"));
    form.definePorta("etiqueta.prn");
    EXPECT_EQ(form.porta(), QString("etiqueta.prn"));
}

TEST_F(Impressora, Screenshot)
{
    escrevePortas("[F_PesagemQuarteioImpressora]\nPORT=COM2\n");
    TF_PesagemQuarteioImpressora form;
    form.show();
    const QDir capturas(QStringLiteral(TALVO_SCREENSHOT_DIR));
    // TALVO_SCREENSHOT_DIR is fixed at build time; mkpath creates it if needed, and a non-zero
    // size shows the image was really written.
    ASSERT_TRUE(capturas.mkpath("."));
    const QString caminho = capturas.filePath("f_pesagem_quarteio_impressora.png");
    EXPECT_TRUE(form.grab().save(caminho));
    EXPECT_GT(QFileInfo(caminho).size(), 0);
}

} // namespace
