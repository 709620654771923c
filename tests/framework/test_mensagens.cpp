// Operator messages, sounds, the exception presenter and the error form,
// with real widgets and, for the error form, the server's translation of
// real database errors.

#include "Apresentador.h"
#include "C_Form5.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "Query.h"
#include "Sons.h"
#include "U_Erro.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QPointer>
#include <QSoundEffect>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace talvo::test {
namespace {

// Saves the window's picture for people to look at; returns it.
QImage salvaTela(QWidget& tela, const QString& nome)
{
    const QDir pasta(QStringLiteral(TALVO_SCREENSHOT_DIR));
    EXPECT_TRUE(pasta.mkpath("."));
    const QImage imagem = tela.grab().toImage();
    EXPECT_TRUE(imagem.save(pasta.filePath(nome)));
    return imagem;
}

// Pixels of exactly this colour inside the area.
int pixels(const QImage& imagem, const QRect& area, const QColor& cor)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += imagem.pixelColor(x, y) == cor;
    return n;
}

QRect areaEm(QWidget* controle, QWidget* janela)
{
    return QRect(controle->mapTo(janela, QPoint(0, 0)), controle->size());
}

const QColor vermelhoEscuro(191, 0, 0);

QStringList botoesVisiveis(QWidget& janela)
{
    QStringList nomes;
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->isVisible())
            nomes << b->objectName();
    nomes.sort();
    return nomes;
}

// Counts the system beeps and points the error sound at a file of the
// test's own folder, which does not exist until the test writes it.
struct CaixaDeSom {
    // Declared before arquivo, so the temporary folder exists when arquivo's initialiser asks it
    // for a path; member initialisation follows declaration order.
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath("Erro.wav");
    int beeps = 0;

    // Swaps the system beep for a counter and points the error sound at a file that does not exist
    // yet. Until the test writes that file, a sound request can only fall back to the beep.
    CaixaDeSom()
    {
        InstalaBeep([this] { ++beeps; });
        qputenv("TALVO_SOM_ERRO", arquivo.toUtf8());
    }
    // Restores an empty beep handler and unsets the variable, so later tests neither count into a
    // dead object nor look in this deleted folder.
    ~CaixaDeSom()
    {
        InstalaBeep({});
        qunsetenv("TALVO_SOM_ERRO");
    }
    // A tenth of a second of silence, as a wave file.
    void escreveWav()
    {
        // The data is 2205 mono frames of 2 bytes each, 4410 zero bytes in all. At 22050 frames a
        // second, 2205 frames last a tenth of a second.
        QByteArray dados(2205 * 2, '\0');
        QByteArray wav;
        // Each helper appends the integer's bytes in host order, and the header fields are written
        // in the file's field order.
        const auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
        wav.append("RIFF");
        // The RIFF size counts every byte after this field: "WAVE" (4), the fmt chunk header and
        // body (8 + 16), and the data chunk header (8) make 36, plus 4410 data bytes, giving 4446.
        u32(36 + dados.size());
        wav.append("WAVEfmt ");
        u32(16);     // format block: PCM, mono, 22050 Hz, 44100 bytes/s, 2 bytes a frame, 16 bits
        u16(1);
        u16(1);
        u32(22050);
        // The byte rate is 22050 frames times 2 bytes, which is 44100. The block align of 2 that
        // follows matches one 16-bit mono sample.
        u32(44100);
        u16(2);
        u16(16);
        wav.append("data");
        u32(dados.size());
        wav.append(dados);
        escreve(wav);
    }
    // Overwrites the file each time. On an open failure, ASSERT_TRUE returns from this function
    // and the test continues without the file. QFile's destructor closes and flushes before
    // anything reads the file.
    void escreve(const QByteArray& conteudo)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // True only while the sound module holds a player keyed by this exact path.
    bool temPlayer() const { return PlayerDoSom(arquivo) != nullptr; }
};

// The scripted operator runs the lambda in place of the dialog's modal loop, so every check
// happens while MostraMensagem is still inside its call.
TEST(Mensagens, MostraMensagemWrapsALongTextShowsOnlyItsOkAndClosesWithF5)
{
    CaixaDeSom sons;
    DialogosRoteirizados operador;
    const QString longo = "Operação não permitida!\rPara ler etiqueta da Rastreabilidade é necessário informar a forma "
                          "entrada \"Leitor e Balança\"! Verifique a ordem de produção antes de continuar.";
    bool respondeu = false;
    operador.responde([&](QDialog& d) {
        respondeu = true;
        d.show();
        auto& f = static_cast<TF_Mensagem&>(d);
        EXPECT_TRUE(f.pnlMsgLinhas->isVisible());
        EXPECT_FALSE(f.Panel1->isVisible());
        EXPECT_EQ(botoesVisiveis(f), QStringList{"btnOkMsg"});
        // The '\r' in the source text must appear as a line break in the label.
        EXPECT_EQ(f.lblPnlMsg->text(), QString(longo).replace('\r', '\n'));
        EXPECT_EQ(f.lblPnlMsg->font().pointSize(), 20);
        EXPECT_EQ(f.size(), QSize(760, 222));
        // Wrapped inside the window: more lines than the text has, none wider than the label.
        const QRect area = f.lblPnlMsg->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), f.pnlMsgLinhas->size()).contains(area));
        const QFontMetrics medida(f.lblPnlMsg->font());
        // After the '\r' is converted, the text has two lines. A height above two line spacings
        // therefore proves the label wraps the long line, rather than the window widening.
        EXPECT_GT(f.lblPnlMsg->heightForWidth(area.width()), 2 * medida.lineSpacing());
        const QImage imagem = salvaTela(f, "mensagem_linhas.png");
        // pixels() counts exact colour matches, so blended glyph edges are not counted. The
        // threshold is a floor on solid text pixels.
        EXPECT_GT(pixels(imagem, areaEm(f.lblPnlMsg, &f), vermelhoEscuro), 1000);

        // Escape and Return are sent first to prove that neither closes the dialog. Only then does
        // F5 accept it.
        QTest::keyClick(&f, Qt::Key_Escape);
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible()) << "only F5 or the button closes it";
        QTest::keyClick(&f, Qt::Key_F5);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
        // The value returned here becomes the dialog's result as MostraMensagem sees it.
        return f.result();
    });
    MostraMensagem(longo, 20);
    EXPECT_TRUE(respondeu);
    // vistos gets one entry per dialog opened, so exactly one entry means no second message or
    // error form was raised.
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].objeto, QString("F_Mensagem"));
}

// Each case gives a caption, the button to click, the expected dialog result, and whether the
// caption panel (rather than the lines panel) should show.
TEST(Mensagens, PanelModeAnswersWithItsButtonsABlankCaptionShowsTheLinesPanel)
{
    CaixaDeSom sons;
    struct Caso {
        QString legenda;
        const char* botao;
        int resultado;
        bool painel;
    };
    for (const Caso& c : {Caso{"Deseja imprimir a etiqueta?", "SpeedButton2", QDialog::Accepted, true},
                          Caso{"Deseja imprimir a etiqueta?", "SpeedButton3", QDialog::Rejected, true},
                          Caso{"Peso Confirmado", "SpeedButton1", QDialog::Accepted, true},
                          Caso{"  \t ", "btnOkMsg", QDialog::Accepted, false}}) {
        TF_Mensagem f;
        EXPECT_FALSE(f.montagem_pallet);
        f.definePainel(c.legenda, 24);
        // This label is shown before the dialog is, so finding it hidden afterwards proves that
        // showing the dialog hides it.
        f.lblProduto->show();  // a summary label the caller showed
        f.show();
        EXPECT_EQ(f.Panel1->isVisible(), c.painel) << c.botao;
        EXPECT_EQ(f.pnlMsgLinhas->isVisible(), !c.painel) << c.botao;
        EXPECT_FALSE(f.lblProduto->isVisible()) << c.botao;
        if (c.painel) {
            EXPECT_EQ(botoesVisiveis(f), (QStringList{"SpeedButton1", "SpeedButton2", "SpeedButton3"}));
            // The caption sits above the buttons.
            const QRect legenda(f.Panel1->mapTo(&f, QPoint(0, 0)), f.Panel1->size());
            EXPECT_LT(legenda.bottom(), f.SpeedButton1->mapTo(&f, QPoint(0, 0)).y());
        }
        QTest::mouseClick(f.findChild<QPushButton*>(c.botao), Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << c.botao;
        EXPECT_EQ(f.result(), c.resultado) << c.botao;
        // No sound file is written, so each dialog's error sound falls back to exactly one beep.
        // The counter is reset after every case.
        EXPECT_EQ(sons.beeps, 1) << "the error sound in both modes: " << c.botao;
        sons.beeps = 0;
    }
}

TEST(Mensagens, F5AnswersOkEvenWhenOnlyYesAndNoShow)
{
    CaixaDeSom sons;
    TF_Mensagem f;
    f.definePainel("Montar pallet?", 20);
    // With SpeedButton1 hidden, F5 must still accept, so the key is not tied to that button's
    // visibility.
    f.SpeedButton1->hide();
    f.show();
    EXPECT_EQ(botoesVisiveis(f), (QStringList{"SpeedButton2", "SpeedButton3"}));
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(Mensagens, StandardMessageTrimsItsTextAndShowsOnlyOk)
{
    CaixaDeSom sons;
    DialogosRoteirizados operador;
    operador.responde([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TF_MensagemPadrao&>(d);
        // The spaces and trailing newline passed in are trimmed before the text reaches the label.
        EXPECT_EQ(f.lblMsg->text(), QString("Etiqueta impressa na porta LPT1"));
        EXPECT_EQ(f.lblMsg->font().pointSize(), 16);
        EXPECT_EQ(botoesVisiveis(f), QStringList{"btnOk"});
        // The title bar has no close button. With Escape also ignored, btnOk is the only way out.
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        const QImage imagem = salvaTela(f, "mensagem_padrao.png");
        EXPECT_GT(pixels(imagem, areaEm(f.lblMsg, &f), vermelhoEscuro), 300);
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    MostraMensagemPadrao("   Etiqueta impressa na porta LPT1 \n", 16, true);
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].objeto, QString("F_MensagemPadrao"));
    // The third argument asks for the error sound. With no file present, that yields exactly one
    // beep.
    EXPECT_EQ(sons.beeps, 1);
}

TEST(Mensagens, StandardMessageButtonsGiveTheirResults)
{
    // These buttons give QMessageBox codes, not Accepted or Rejected, so callers compare against
    // Ok, Yes and No.
    for (const auto& [botao, resultado] : {std::pair{"btnOk", QMessageBox::Ok}, std::pair{"btnSim", QMessageBox::Yes},
                                           std::pair{"btnNao", QMessageBox::No}}) {
        TF_MensagemPadrao f;
        f.show();
        QTest::mouseClick(f.findChild<QPushButton*>(botao), Qt::LeftButton);
        EXPECT_EQ(f.result(), resultado) << botao;
    }
}

TEST(Mensagens, ErrorSoundPlaysTheFileWhenItExistsElseBeepsAndNeverFails)
{
    // Each case chooses what sits at the error-sound path before the call, then states the
    // expected beep count and whether a player exists afterwards.
    enum Arquivo { Nenhum, Wav, Invalido };
    struct Caso {
        const char* nome;
        Arquivo arquivo;
        std::function<void()> mostra;
        int beeps;
        bool player;
    };
    const auto mensagem = [] { MostraMensagem("Pallet não Encontrado!", 20); };
    const Caso casos[] = {
        {"message, no file", Nenhum, mensagem, 1, false},
        {"message, wave file", Wav, mensagem, 0, true},
        {"message, broken file", Invalido, mensagem, 0, true},
        {"standard message with sound, no file", Nenhum, [] { MostraMensagemPadrao("Erro na etiqueta", 14, true); }, 1, false},
        {"standard message without sound", Wav, [] { MostraMensagemPadrao("Etiqueta impressa", 14, false); }, 0, false},
    };
    for (const Caso& c : casos) {
        // A fresh instance per case gives each case its own empty folder and a beep count starting
        // at zero.
        CaixaDeSom sons;
        if (c.arquivo == Wav)
            sons.escreveWav();
        else if (c.arquivo == Invalido)
            sons.escreve("isto não é um som");
        DialogosRoteirizados operador;
        bool mostrou = false;
        operador.responde([&](QDialog& d) {
            d.show();
            mostrou = true;
            // Any nonzero answer will do; the case checks only sounds, not the reply.
            return 1;
        });
        c.mostra();
        EXPECT_TRUE(mostrou) << c.nome;
        EXPECT_EQ(sons.beeps, c.beeps) << c.nome;
        EXPECT_EQ(sons.temPlayer(), c.player) << c.nome;
    }
}

// The players are the library's: none is the host application's child, and
// releasing the sounds frees them (a later sound makes a new one).
TEST(Sons, PlayersBelongToNoOneAndAreFreedWithTheSounds)
{
    CaixaDeSom sons;
    sons.escreveWav();
    SomErro();
    // QPointer clears itself when the QSoundEffect is deleted. Watching it proves that LiberaSons
    // really destroys the player, rather than just forgetting it.
    const QPointer<QSoundEffect> player = PlayerDoSom(sons.arquivo);
    ASSERT_FALSE(player.isNull());
    EXPECT_EQ(player->parent(), nullptr);
    // The application has no QSoundEffect children, so players are not tied to the application's
    // lifetime.
    EXPECT_TRUE(qApp->findChildren<QSoundEffect*>().isEmpty());
    LiberaSons();
    EXPECT_TRUE(player.isNull());
    EXPECT_EQ(PlayerDoSom(sons.arquivo), nullptr);
    // After a release, the next sound builds a new player for the same path. Because the file
    // exists, no beep is counted.
    SomErro();
    EXPECT_NE(PlayerDoSom(sons.arquivo), nullptr);
    EXPECT_EQ(sons.beeps, 0);
    // Released again so the player does not outlive the temporary folder it reads from.
    LiberaSons();
}

TEST(Sons, FilesComeFromTheSettingsOrBesideTheProgram)
{
    // Both variables are cleared first so that the defaults are tested. The defaults are a "sons"
    // folder beside the executable, with "ok.wav" and "Erro.wav" spelled exactly as given.
    qunsetenv("TALVO_SOM_OK");
    qunsetenv("TALVO_SOM_ERRO");
    EXPECT_EQ(ArquivoSomOk(), QDir(QCoreApplication::applicationDirPath()).filePath("sons/ok.wav"));
    // A set variable replaces the whole path, not just the folder.
    qputenv("TALVO_SOM_OK", "/opt/terminal/sons/confirmado.wav");
    EXPECT_EQ(ArquivoSomOk(), QString("/opt/terminal/sons/confirmado.wav"));
    qunsetenv("TALVO_SOM_OK");
    EXPECT_EQ(ArquivoSomErro(), QDir(QCoreApplication::applicationDirPath()).filePath("sons/Erro.wav"));
}

// A screen whose button and edit run protected handlers.
struct TelaProtegida {
    TF_Single_Form5 tela;
    // Both widgets are parented to tela.Conteudo in member initialisers, which relies on tela
    // being declared first. Qt deletes them along with tela.
    QPushButton* botao = new QPushButton("Grava", tela.Conteudo);
    QLineEdit* edit = new QLineEdit(tela.Conteudo);
    int cliques = 0;

    explicit TelaProtegida(std::function<void()> aoClicar)
    {
        auto* layout = new QVBoxLayout(tela.Conteudo);
        layout->addWidget(botao);
        layout->addWidget(edit);
        // The counter is bumped before the handler runs, so it records every click even when the
        // handler throws.
        ConectaProtegido(botao, &QPushButton::clicked, &tela, [this, aoClicar] {
            ++cliques;
            aoClicar();
        });
        tela.show();
    }
};

TEST(Apresentador, AnExceptionOfAHandlerIsPresentedAndTheScreenStaysOpen)
{
    DialogosRoteirizados operador;
    struct Caso {
        const char* nome;
        Apresentador apresentador;
        QString titulo, texto;
    };
    QStringList apresentadas;
    // Without a presenter, the exception's text goes to a message titled "Erro". A working
    // presenter receives the text and no dialog opens. A presenter that throws falls back to the
    // message with the original text, not its own "sem conexão".
    const Caso casos[] = {
        {"no presenter", {}, "Erro", "Peso inválido"},
        {"presenter", [&](const std::exception& e) { apresentadas << QString::fromUtf8(e.what()); }, {}, {}},
        // The presenter cannot present: the operator still reads the original text.
        {"failing presenter", [](const std::exception&) { throw DatabaseError("sem conexão"); }, "Erro", "Peso inválido"},
    };
    for (const Caso& c : casos) {
        // The scripted operator is shared by all cases, so its record and the presenter's list are
        // cleared each round.
        operador.vistos.clear();
        apresentadas.clear();
        InstalaApresentador(c.apresentador);
        TelaProtegida t([] { throw std::runtime_error("Peso inválido"); });
        QTest::mouseClick(t.botao, Qt::LeftButton);
        // A second click proves the connection still works after the first exception.
        QTest::mouseClick(t.botao, Qt::LeftButton);
        EXPECT_EQ(t.cliques, 2) << c.nome;
        EXPECT_TRUE(t.tela.isVisible()) << c.nome;
        if (c.texto.isEmpty()) {
            EXPECT_EQ(apresentadas, (QStringList{"Peso inválido", "Peso inválido"})) << c.nome;
            EXPECT_TRUE(operador.vistos.empty()) << c.nome;
        } else {
            ASSERT_EQ(operador.vistos.size(), 2u) << c.nome;
            EXPECT_EQ(operador.vistos[0].objeto, QString("mensagem"));
            EXPECT_EQ(operador.vistos[0].titulo, c.titulo) << c.nome;
            EXPECT_EQ(operador.vistos[0].texto, c.texto) << c.nome;
        }
    }
    // Clears the global presenter so later tests get the default behaviour.
    InstalaApresentador({});
}

TEST(Apresentador, HandlersGetTheSignalsArguments)
{
    DialogosRoteirizados operador;
    TelaProtegida t([] {});
    QStringList textos;
    // The handler receives the signal's QString argument. Throwing at "12" must not disconnect it,
    // so the third keystroke still arrives as "123".
    ConectaProtegido(t.edit, &QLineEdit::textChanged, &t.tela, [&](const QString& texto) {
        textos << texto;
        if (texto == "12")
            throw std::runtime_error("Produto 12 não encontrado");
    });
    QTest::keyClicks(t.edit, "123");
    EXPECT_EQ(textos, (QStringList{"1", "12", "123"}));
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].texto, QString("Produto 12 não encontrado"));
}

class Erro : public DataAccessTest {
protected:
    // The presenter is cleared before the base class's teardown, so nothing installed here
    // outlives the fixture's database access.
    void TearDown() override
    {
        InstalaApresentador({});
        DataAccessTest::TearDown();
    }
    // Yields -1 when the count query returns no value.
    int linhas(const std::string& tabela)
    {
        return std::stoi(host().value("SELECT count(*) FROM " + tabela).value_or("-1"));
    }
    // Calls the server routine with 1, a key of 'K' plus the document, the kind, the document and
    // a description naming the document, so the report text can be matched later.
    void registraInconsistencia(const std::string& especie, const std::string& documento)
    {
        host().exec("SELECT talvo_fis.pkg_inconsistencia_contabil_registra(1, 'K" + documento + "', '" + especie + "', '" +
                    documento + "', 'Conta contábil não encontrada para o documento " + documento + "')");
    }

    // operador is declared before erro, so it is built first and destroyed last, and erro's
    // dialogs are always scripted.
    DialogosRoteirizados operador;
    TF_Erro erro;
};

TEST_F(Erro, ADatabaseErrorOfAHandlerShowsTheOperatorTextAndKeepsTheTechnicalOne)
{
    // Every handler exception now goes through the error form's translation and on to the scripted
    // operator.
    InstalaApresentador([this](const std::exception& e) { erro.Translate(e); });
    TelaProtegida t([] {
        Query q;
        // The test expects a row with id 1 to already exist, so this insert fails on pk_processo.
        q.sql() << "INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (:ID, 'Outra')";
        q.paramByName("ID").setValue(1);
        q.execSql();
    });
    QString tecnica;
    operador.responde([&](QDialog& d) {
        d.show();
        EXPECT_EQ(&d, &erro);
        EXPECT_EQ(erro.windowTitle(), QString("Mensagem"));
        // The operator sees the server's translated text, not the driver's message. The raw
        // message is kept in sMensagemTecnica.
        EXPECT_EQ(erro.Memo1->toPlainText(), QString("Registro já cadastrado! (restrição pk_processo)"));
        tecnica = erro.sMensagemTecnica;
        const QImage imagem = salvaTela(erro, "erro.png");
        EXPECT_GT(pixels(imagem, areaEm(erro.Memo1, &erro), QColor(0, 0, 128)), 100) << "navy text";
        EXPECT_EQ(imagem.pixelColor(erro.width() / 2, 6), QColor(Qt::white));
        QApplication::clipboard()->clear();
        // The clipboard holds the displayed and technical texts under their own headers, separated
        // by a blank line, with a trailing newline.
        erro.CopiarInformacoesTecnicas1->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(),
                  "****** Mensagem Exibida ******\n"
                  "Registro já cadastrado! (restrição pk_processo)\n"
                  "\n"
                  "****** Mensagem Técnica ******\n" +
                      tecnica + "\n");
        // Enter is "Fechar" of the memo's menu.
        QApplication::setActiveWindow(&erro);
        EXPECT_TRUE(erro.Memo1->hasFocus());
        QTest::keyClick(erro.Memo1, Qt::Key_Return);
        EXPECT_FALSE(erro.isVisible());
        return erro.result();
    });
    QTest::mouseClick(t.botao, Qt::LeftButton);
    ASSERT_EQ(operador.vistos.size(), 1u);
    EXPECT_EQ(operador.vistos[0].objeto, QString("F_Erro"));
    EXPECT_TRUE(tecnica.contains("duplicate key value violates unique constraint \"pk_processo\"")) << tecnica.toStdString();
    EXPECT_EQ(erro.result(), QDialog::Accepted);
    EXPECT_TRUE(t.tela.isVisible());
    // The memo's popup menu holds exactly two actions.
    EXPECT_EQ(erro.findChild<QMenu*>("PopupMenu1")->actions().size(), 2);

    // A text the server has no rule for reaches the operator unchanged; "&OK" closes.
    operador.responde([&](QDialog& d) {
        d.show();
        EXPECT_EQ(erro.Memo1->toPlainText(), QString("Balança desconectada"));
        QTest::mouseClick(erro.SpeedButton1, Qt::LeftButton);
        return erro.result();
    });
    // Calling Translate directly also opens the form. When no server rule matches, the technical
    // text equals the shown one.
    erro.Translate(std::runtime_error("Balança desconectada"));
    EXPECT_EQ(erro.sMensagemTecnica, QString("Balança desconectada"));
    EXPECT_EQ(erro.result(), QDialog::Accepted);
}

// The operator reads the server's primary message, through the rules; the
// lines around it (detail, context of a routine's refusal) are only copied.
TEST_F(Erro, TheOperatorReadsThePrimaryMessageAndTheRestIsCopied)
{
    // exibida must start the operator's text; tecnica only has to appear somewhere in the full
    // technical text.
    struct Caso {
        const char* nome;
        const char* sql;
        QString exibida;
        QString tecnica;  // part of the whole text
    };
    const Caso casos[] = {
        {"a routine's refusal", "SELECT talvo.pkg_talvo_set_empresa(999)", "Empresa 999 não cadastrada!", "CONTEXT:"},
        {"a deletion a rule knows from its primary message", "DELETE FROM talvo_ven.produto",
         "O registro não pode ser excluído: existem registros que dependem dele!", "is still referenced"},
    };
    for (const Caso& c : casos) {
        Query q;
        q.sql() << c.sql;
        try {
            q.execSql();
            // The continue skips the checks, which would otherwise run against the previous case's
            // form.
            ADD_FAILURE() << c.nome << ": no error";
            continue;
        } catch (const DatabaseError& e) {
            erro.Translate(e);
        }
        EXPECT_TRUE(erro.Memo1->toPlainText().startsWith(c.exibida)) << c.nome << ": " << erro.Memo1->toPlainText().toStdString();
        EXPECT_FALSE(erro.Memo1->toPlainText().contains("ERROR")) << c.nome;
        // The technical text keeps the server's "ERROR:" prefix and the two spaces after it, while
        // the operator's text never contains "ERROR".
        EXPECT_TRUE(erro.sMensagemTecnica.startsWith("ERROR:  ")) << c.nome;
        EXPECT_TRUE(erro.sMensagemTecnica.contains(c.tecnica)) << c.nome << ": " << erro.sMensagemTecnica.toStdString();
        QApplication::clipboard()->clear();
        erro.CopiarInformacoesTecnicas1->trigger();
        // The clipboard ends with the whole technical text, so detail and context lines reach the
        // copy even though they are not shown.
        EXPECT_TRUE(QApplication::clipboard()->text().endsWith(erro.sMensagemTecnica + "\n")) << c.nome;
    }
}

TEST_F(Erro, AFailureOfTheTranslationItselfReachesTheCaller)
{
    // With the translation routine renamed, Translate's own server call fails. That DatabaseError
    // must escape, and no form may open. Because EXPECT_THROW does not return early, the rename
    // back always runs.
    host().exec("ALTER FUNCTION talvo.pkg_erro_mensagem_erro(text) RENAME TO pkg_erro_mensagem_erro_fora");
    EXPECT_THROW(erro.Translate(std::runtime_error("Balança desconectada")), DatabaseError);
    host().exec("ALTER FUNCTION talvo.pkg_erro_mensagem_erro_fora(text) RENAME TO pkg_erro_mensagem_erro");
    EXPECT_TRUE(operador.vistos.empty());
}

TEST_F(Erro, AnAccountingRunFailureShowsItsInconsistenciesNeverTheErrorFormAndEmptiesTheTable)
{
    // The same accounting failure text is used in every case; only what was recorded beforehand
    // changes.
    const std::runtime_error falhaContabil("ERROR:  CTB_ONLINE: contabilização on-line não concluída");
    struct Caso {
        const char* nome;
        int registradas;
        bool relatorioFalha;
    };
    // With nothing recorded, no dialog opens at all. With two recorded, only the inconsistency
    // screen opens. If that screen's handler throws, the exception leaves Translate.
    for (const Caso& c : {Caso{"nothing recorded", 0, false}, Caso{"two recorded", 2, false},
                          Caso{"the report fails", 2, true}}) {
        operador.vistos.clear();
        if (c.registradas) {
            registraInconsistencia("NF", "1001");
            registraInconsistencia("CT", "2002");
            operador.responde([&](QDialog& d) -> int {
                auto& tela = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(d);
                // The throw happens before the screen is shown, standing in for a report that
                // cannot be produced.
                if (c.relatorioFalha)
                    throw std::runtime_error("Relatório indisponível");
                d.show();
                EXPECT_EQ(tela.windowTitle(), QString("Inconsistências Contábeis"));
                const QAbstractItemModel* m = tela.DBGrid1->model();
                EXPECT_EQ(m->rowCount(), 2);
                QStringList titulos;
                QHeaderView* cabecalho = tela.DBGrid1->horizontalHeader();
                // Walks the sections in visual order and maps each to its logical column, so the
                // titles are the visible headers in the order the operator sees them.
                for (int v = 0; v < cabecalho->count(); ++v)
                    if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(v)))
                        titulos << m->headerData(cabecalho->logicalIndex(v), Qt::Horizontal).toString();
                EXPECT_EQ(titulos, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
                // The logical column shown fourth is "Espécie". Row 0 holding "CT" rather than
                // "NF" follows the sort by date and kind.
                const int especie = cabecalho->logicalIndex(3);
                EXPECT_EQ(m->index(0, especie).data().toString(), QString("CT")) << "ordered by date and kind";
                // The total has no space after the colon, and the report text is matched against
                // this same string.
                EXPECT_EQ(tela.lblTotal->text(), QString("Total:2"));
                EXPECT_FALSE(tela.EmpresaRelatorio.isEmpty());
                const QRegularExpression periodo(R"(^\d\d/\d\d/\d{4} a \d\d/\d\d/\d{4}$)");
                EXPECT_TRUE(periodo.match(tela.PeriodoRelatorio).hasMatch()) << tela.PeriodoRelatorio.toStdString();
                EXPECT_EQ(tela.B_Imprime->toolTip(), QString("Imprimir o relatório"));

                const QString relatorio = tela.Relatorio()->toPlainText();
                    for (const QString& parte : {tela.EmpresaRelatorio, tela.PeriodoRelatorio,
                                             QString("Conta contábil não encontrada para o documento 2002"), QString("Total:2")})
                    EXPECT_TRUE(relatorio.contains(parte)) << parte.toStdString();
                QTemporaryDir pasta;
                QPrinter pdf(QPrinter::HighResolution);
                pdf.setOutputFormat(QPrinter::PdfFormat);
                pdf.setOutputFileName(pasta.filePath("inconsistencias.pdf"));
                // Printing to a PDF file exercises the report without a printer. More than 1000
                // bytes serves as evidence that a page was written.
                tela.Imprime(pdf);
                EXPECT_GT(QFileInfo(pasta.filePath("inconsistencias.pdf")).size(), 1000);
                const QImage imagem = salvaTela(tela, "inconsistencias_contabeis.png");
                // Samples a point 5 pixels from the right edge, level with the toolbar's centre,
                // and expects white there.
                EXPECT_EQ(imagem.pixelColor(tela.width() - 5, areaEm(tela.ToolBar1, &tela).center().y()), QColor(Qt::white));
                return 0;
            });
        }
        if (c.relatorioFalha)
            EXPECT_THROW(erro.Translate(falhaContabil), std::runtime_error) << c.nome;
        else
            erro.Translate(falhaContabil);
        QStringList vistos;
        for (const auto& v : operador.vistos)
            vistos << v.objeto;
        EXPECT_EQ(vistos, c.registradas ? QStringList{"F_ProcessarContabilizacaoInconsistencia"} : QStringList{}) << c.nome;
        // Both tables end empty in every case, including when the report throws.
        EXPECT_EQ(linhas("talvo_fis.inconsistencia_contabilizacao"), 0) << c.nome;
        EXPECT_EQ(linhas("talvo_fis.inconsistencia_contabil_pendente"), 0) << c.nome;
        // The error form itself never appears for this failure.
        EXPECT_FALSE(erro.isVisible());
    }
}

TEST(Telas, PanelMessagesAreLargeAndDarkRed)
{
    CaixaDeSom sons;
    struct Caso {
        const char* arquivo;
        const char* texto;
        bool soOk;
    };
    for (const Caso& c : {Caso{"mensagem_painel.png", "Deseja imprimir a etiqueta da caixa 000123?", false},
                          Caso{"mensagem_painel_ok.png", "Etiqueta inválida!", true}}) {
        TF_Mensagem f;
        f.Panel1->setText(c.texto);
        if (c.soOk) {
            f.SpeedButton2->hide();
            f.SpeedButton3->hide();
        }
        f.show();
        // The panel font is 27 pixels (pixel size, not point size) and bold.
        EXPECT_EQ(f.Panel1->font().pixelSize(), 27);
        EXPECT_TRUE(f.Panel1->font().bold());
        const QImage imagem = salvaTela(f, c.arquivo);
        EXPECT_GT(pixels(imagem, areaEm(f.Panel1, &f), vermelhoEscuro), 300) << c.arquivo;
    }
}

// Rule messages at the largest size the weighing screen uses: the window
// keeps its width and grows until every line shows, in either mode.
TEST(Telas, ALongMessageGrowsTheWindowInsteadOfCuttingLines)
{
    CaixaDeSom sons;
    const QString longo = "Operação não permitida! Na OP 1001 foi indicado que a Materia-Prima 1001 Traseiro Bovino "
                          "Especial precisa ser do tipo sobra de produção! Leia a etiqueta de uma caixa de sobra "
                          "ou altere a matéria-prima da ordem antes de continuar.";
    for (const bool painel : {false, true}) {
        TF_Mensagem f;
        if (painel)
            f.definePainel(longo, 27);
        else {
            f.lblPnlMsg->setText(longo);
            DefineTamanhoFonte(f.lblPnlMsg, 27);
        }
        f.show();
        QLabel* texto = painel ? f.Panel1 : f.lblPnlMsg;
        // The width stays at 760 and only the height grows past the default 222.
        EXPECT_EQ(f.width(), 760) << painel;
        EXPECT_GT(f.height(), 222) << painel;
        // If the label's height for its own width is no more than its actual height, every wrapped
        // line fits. Containment in the window's rectangle proves the label is not clipped by the
        // window.
        EXPECT_LE(texto->heightForWidth(texto->width()), texto->height()) << "lines cut off, panel " << painel;
        EXPECT_TRUE(f.rect().contains(QRect(texto->mapTo(&f, QPoint(0, 0)), texto->size()))) << painel;
    }
}

} // namespace
} // namespace talvo::test
