// The logins prove an account by the database accepting its password on a
// second connection; the weighing message lets a weight through only after
// such a release, and logs the event.

#include "Apresentador.h"
#include "C_Login.h"
#include "DataAccessTest.h"
#include "Dialogos.h"
#include "U_LoginLiberacaoPesagemDessosa.h"
#include "U_MensagensPesagemDesossa.h"
#include "U_VerificaSenha.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace talvo::test {
namespace {

QString senhaDemo()
{
    return QString::fromStdString(demoPassword());
}

// An ASSERT inside this void helper ends only the helper; the test goes on.
void salvaTela(QWidget& tela, const QString& nome)
{
    const QString pasta = QStringLiteral(TALVO_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(tela.grab().save(pasta + "/" + nome + ".png"));
}

// Activating the window lets key clicks reach the dialog's focus widget.
void mostra(QDialog& d)
{
    d.show();
    QApplication::setActiveWindow(&d);
}

// Types keystroke by keystroke, so whatever the edit does to typed text applies, such as the
// upper-casing checked for the account.
void digita(QLineEdit* edit, const QString& texto)
{
    edit->clear();
    QTest::keyClicks(edit, texto);
}

// The terminal's session: the shared connection is the operator's own
// password login over TCP, as a terminal logs in.
class Logins : public DataAccessTest {
protected:
    void SetUp() override
    {
        DataAccessTest::SetUp();
        // Every typed password is lower-cased before it is tried.
        ASSERT_EQ(senhaDemo(), senhaDemo().toLower()) << "the demo users need a lower-case password";
        terminal_ = std::make_unique<PgConnection>(plant().tcpConninfo("OPERADOR", demoPassword()));
        // The shared connection takes the handle of the operator's TCP login, which terminal_
        // keeps owning.
        shared().adopt(terminal_->handle());
    }
    void TearDown() override
    {
        // The base fixture is torn down before the terminal connection whose handle the shared
        // connection adopted is released.
        DataAccessTest::TearDown();
        terminal_.reset();
    }
    qint64 idDoUsuario(const std::string& nome)
    {
        // Looks up the role's oid, which the release login stores as UserCode.
        return std::stoll(host().value("SELECT oid FROM pg_roles WHERE rolname = $1", {nome}).value());
    }

    // Answers the next release login: the account (as shown when not given)
    // and the password typed, then "&OK".
    void respondeLogin(std::optional<QString> usuario, QString senha)
    {
        operador.responde([=](QDialog& d) {
            auto* login = qobject_cast<TF_LoginLiberacaoPesagemDesossa*>(&d);
            if (!login) {
                ADD_FAILURE() << "not the release login: " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            mostra(*login);
            // With nullopt, Edit1 keeps the account the dialog filled in.
            if (usuario)
                digita(login->Edit1, *usuario);
            digita(login->Edit2, senha);
            QTest::mouseClick(login->SpeedButton2, Qt::LeftButton);
            // The dialog's own result becomes what the scripted display returns.
            return login->result();
        });
    }

    DialogosRoteirizados operador;

private:
    std::unique_ptr<PgConnection> terminal_;
};

TEST_F(Logins, ReleaseLoginAcceptsOnlyWhatTheDatabaseAccepts)
{
    struct Caso {
        const char* nome;
        std::optional<QString> usuario;  // nullopt: the session's account, as shown
        QString senha;
        bool conecta;
        std::string conta;  // whose id UserCode holds; empty for 0
    };
    const Caso casos[] = {
        {"supervisor, right password", "SUPERVISOR", senhaDemo(), true, "SUPERVISOR"},
        {"upper-case password goes in lower case", "SUPERVISOR", senhaDemo().toUpper(), true, "SUPERVISOR"},
        {"the session's own account", std::nullopt, senhaDemo(), true, "OPERADOR"},
        {"wrong password", "SUPERVISOR", senhaDemo() + "x", false, ""},
        {"no password", "SUPERVISOR", "", false, ""},
        {"account names keep their case", "supervisor", senhaDemo(), false, ""},
    };
    // A fresh dialog for each case, so no state from an earlier attempt carries over.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_LoginLiberacaoPesagemDesossa login;
        respondeLogin(c.usuario, c.senha);
        Interacao::atual().exibe(login);
        EXPECT_FALSE(login.isVisible()) << "OK closes the dialog either way";
        // The typed password is left in lower case in the edit, whatever case it was typed in.
        EXPECT_EQ(login.Edit2->text(), c.senha.toLower());
        EXPECT_EQ(login.Conected, c.conecta);
        EXPECT_EQ(login.Database_Login->conectado(), c.conecta);
        // Username is only filled on success, from the account edit.
        EXPECT_EQ(login.Username, c.conecta ? login.Edit1->text() : QString());
        // UserCode holds the oid of the account that connected, or 0 on failure.
        EXPECT_EQ(login.UserCode, c.conta.empty() ? 0 : idDoUsuario(c.conta));
    }
}

TEST_F(Logins, ReleaseLoginOpensOnTheSessionsAccountEnterConfirmsEscCancels)
{
    TF_LoginLiberacaoPesagemDesossa login;
    mostra(login);
    EXPECT_EQ(login.windowTitle(), QString("Login para Liberação"));
    EXPECT_EQ(login.Edit1->text(), QString("OPERADOR"));
    EXPECT_EQ(login.focusWidget(), login.Edit2);

    // Enter in the account's edit confirms too.
    QTest::keyClicks(login.Edit2, senhaDemo());
    // The password is typed first; Enter is then pressed in the account edit.
    QTest::keyClick(login.Edit1, Qt::Key_Return);
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(login.Conected);
    EXPECT_EQ(login.Username, QString("OPERADOR"));
    EXPECT_TRUE(login.Database_Login->conectado());

    // Cancelling afterwards drops the connection but keeps the release.
    mostra(login);
    QTest::keyClick(login.Edit2, Qt::Key_Escape);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_TRUE(login.Conected);
    EXPECT_FALSE(login.Database_Login->conectado());

    // A failed attempt is the last one: no release any more.
    mostra(login);
    digita(login.Edit2, "errada");
    QTest::keyClick(login.Edit2, Qt::Key_Enter);
    EXPECT_FALSE(login.Conected);
}

TEST_F(Logins, ASessionLetInWithoutAPasswordProvesNothing)
{
    // Over the local socket the server trusts whoever connects.
    shared().adopt(host().handle());
    for (const bool certa : {true, false}) {
        SCOPED_TRACE(certa ? "right password" : "wrong password");
        TConexaoLogin conexao;
        // Both passwords fail, so a session the server let in without a password cannot vouch for
        // anyone.
        EXPECT_FALSE(conexao.conecta("SUPERVISOR", certa ? senhaDemo() : QString("errada")));
        EXPECT_FALSE(conexao.conectado());
    }
}

TEST_F(Logins, PasswordCheckStaysOpenUntilTheAccountAndPasswordMatch)
{
    TF_VerificaSenha verifica;
    bool conferido = false;
    // Only this dialog is answered here, so the cast is to its known type.
    operador.responde([&](QDialog& d) {
        auto& v = static_cast<TF_VerificaSenha&>(d);
        mostra(v);
        EXPECT_EQ(v.Usuario->text(), QString("OPERADOR"));
        EXPECT_EQ(v.focusWidget(), v.Senha);
        EXPECT_FALSE(v.Conectou);

        // The account typed in lower case is kept in upper case; Enter moves on.
        digita(v.Usuario, "supervisor");
        EXPECT_EQ(v.Usuario->text(), QString("SUPERVISOR"));
        v.Usuario->setFocus();
        QTest::keyClick(v.Usuario, Qt::Key_Return);
        EXPECT_EQ(v.focusWidget(), v.Senha);

        QTest::keyClicks(v.Senha, "errada");
        QTest::keyClick(v.Senha, Qt::Key_Return);
        EXPECT_TRUE(v.isVisible());
        EXPECT_FALSE(v.Conectou);
        EXPECT_EQ(v.focusWidget(), v.Senha);
        // Two dialogs have been seen: the password check and the mismatch message it raised.
        EXPECT_EQ(operador.vistos.size(), 2u);
        EXPECT_EQ(operador.vistos.back().texto, QString("Senha e usuário não combinam !"));

        // Esc confirms as well; the upper-case password goes in lower case.
        digita(v.Senha, senhaDemo().toUpper());
        QTest::keyClick(v.Senha, Qt::Key_Escape);
        conferido = true;
        return v.result();
    });
    // Esc confirmed with the right password, so the scripted display returns Accepted.
    EXPECT_EQ(Interacao::atual().exibe(verifica), QDialog::Accepted);
    EXPECT_TRUE(conferido);
    EXPECT_TRUE(verifica.Conectou);
    EXPECT_EQ(verifica.Usuario->text(), QString("SUPERVISOR"));
    EXPECT_TRUE(verifica.Database_Login->conectado()) << "open until the dialog is released";
    EXPECT_FALSE(verifica.encerra_item);
}

// Enter and Esc run the dialogs' checks as their buttons do: with the
// session gone, the failure is presented and the dialog stays open.
TEST_F(Logins, AFailureUnderEnterOrEscIsPresentedAndTheDialogStaysOpen)
{
    TF_LoginLiberacaoPesagemDesossa login;
    TF_VerificaSenha verifica;
    mostra(login);
    mostra(verifica);
    // Closing the shared session makes every check fail with a "not connected" error.
    shared().close();
    QStringList apresentadas;
    // Routes presented errors into the list; the default presenter is restored after the cases.
    InstalaApresentador([&](const std::exception& e) { apresentadas << QString::fromUtf8(e.what()); });
    struct Caso {
        const char* nome;
        QDialog* dialogo;
        QLineEdit* senha;
        std::function<void()> acao;
    };
    const Caso casos[] = {
        {"release login, Enter", &login, login.Edit2, [&] { QTest::keyClick(login.Edit2, Qt::Key_Return); }},
        {"password check, Enter", &verifica, verifica.Senha, [&] { QTest::keyClick(verifica.Senha, Qt::Key_Enter); }},
        {"password check, Esc", &verifica, verifica.Senha, [&] { QTest::keyClick(verifica.Senha, Qt::Key_Escape); }},
        {"password check, OK", &verifica, verifica.Senha, [&] { QTest::mouseClick(verifica.B_OK, Qt::LeftButton); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared per case, so each action must present exactly one error of its own.
        apresentadas.clear();
        digita(c.senha, senhaDemo());
        c.acao();
        ASSERT_EQ(apresentadas.size(), 1);
        EXPECT_TRUE(apresentadas[0].contains(QString::fromUtf8("não está conectado"))) << apresentadas[0].toStdString();
        EXPECT_TRUE(c.dialogo->isVisible());
    }
    InstalaApresentador({});
}

class MensagemPesagem : public Logins {
protected:
    void SetUp() override
    {
        Logins::SetUp();
        // SetUp stops here if the base SetUp failed fatally.
        ASSERT_FALSE(HasFatalFailure());
        // The log row count is taken before each test, so tests compare only the rows they add.
        antes_ = linhasLog();
        mensagem.Label1->setText("Peso Inválido !!! 31,20 acima do peso máximo 28,00");
        // These ids and the text are what a written log row must carry, as the first test checks.
        mensagem.IdPesagemDesossa = 26;
        mensagem.IdOrdemProducao = 20013;
        mensagem.Mensagem = "PESO INVÁLIDO - ID_PESAGEM: 27 NÚMERO: 4 PESO: 31.2 ";
    }
    int linhasLog()
    {
        return std::stoi(host().value("SELECT count(*) FROM talvo_pec.pesagem_desossa_log").value());
    }
    int novasLinhas() { return linhasLog() - antes_; }
    // Shows the message; in it, clicks the button (after which the login,
    // if any, gets the answer login queues) and runs what follows.
    int exibe(QPushButton* botao, const std::function<void()>& login = {}, const std::function<void()>& depois = {})
    {
        operador.responde([&, botao](QDialog& d) {
            mostra(d);
            QTest::mouseClick(botao, Qt::LeftButton);
            if (depois)
                depois();
            return d.result();
        });
        if (login)
            login();
        return Interacao::atual().exibe(mensagem);
    }

    TF_MensagensPesagemDesossa mensagem;

private:
    int antes_ = 0;
};

TEST_F(MensagemPesagem, ASupervisorsReleaseLetsTheWeighingGoOnAndLogsIt)
{
    EXPECT_EQ(exibe(mensagem.B_Continuar, [&] { respondeLogin("SUPERVISOR", senhaDemo()); }), QDialog::Accepted);
    EXPECT_FALSE(mensagem.isVisible());
    EXPECT_FALSE(mensagem.Cancelou);
    ASSERT_EQ(operador.vistos.size(), 2u);
    EXPECT_EQ(operador.vistos[1].objeto, QString("TF_LoginLiberacaoPesagemDesossa"));

    ASSERT_EQ(novasLinhas(), 1);
    // The latest log row, with its time checked against the current time to within 60 seconds and
    // its id checked against the sequence's last value.
    const PgResult l = host().exec(
        "SELECT id_pesagem_desossa, id_ordem_producao, username, descricao, liberacao, "
        "abs(extract(epoch FROM localtimestamp(0) - data)) < 60 AS agora, "
        "id_pesagem_desossa_log = (SELECT last_value FROM talvo_pec.sq_pesagem_desossa_log) AS da_sequencia "
        "FROM talvo_pec.pesagem_desossa_log ORDER BY id_pesagem_desossa_log DESC LIMIT 1");
    EXPECT_EQ(l.text(0, 0), "26");
    EXPECT_EQ(l.text(0, 1), "20013");
    // The logged account is the session's, not the supervisor who gave the release.
    EXPECT_EQ(l.text(0, 2), "OPERADOR") << "the session's account";
    EXPECT_EQ(l.text(0, 3), "PESO INVÁLIDO - ID_PESAGEM: 27 NÚMERO: 4 PESO: 31.2 ");
    EXPECT_EQ(l.text(0, 4), "1");
    EXPECT_EQ(l.text(0, 5), "t");
    EXPECT_EQ(l.text(0, 6), "t");
}

TEST_F(MensagemPesagem, AFailedOrCancelledLoginKeepsTheMessageAndWritesNothing)
{
    struct Caso {
        const char* nome;
        std::optional<QString> senha;  // nullopt: the login is cancelled
    };
    for (const Caso& c : {Caso{"wrong password", QString("errada")}, Caso{"cancelled login", std::nullopt}}) {
        SCOPED_TRACE(c.nome);
        // Either answers the login with a wrong password, or cancels it through SpeedButton1.
        const auto login = [&] {
            if (c.senha)
                return respondeLogin("SUPERVISOR", *c.senha);
            operador.responde([](QDialog& d) {
                mostra(d);
                QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
                return d.result();
            });
        };
        // Both start opposite to what is expected, so a callback that never ran fails the checks.
        bool aberta = false, cancelou = true;
        exibe(mensagem.B_Continuar, login, [&] {
            aberta = mensagem.isVisible();
            cancelou = mensagem.Cancelou;
            // Leaving now refuses the weighing.
            QTest::keyClick(mensagem.Label1, Qt::Key_Escape);
        });
        EXPECT_TRUE(aberta);
        EXPECT_FALSE(cancelou);
        EXPECT_FALSE(mensagem.isVisible());
        EXPECT_TRUE(mensagem.Cancelou);
        EXPECT_EQ(novasLinhas(), 0);
    }
}

TEST_F(MensagemPesagem, CancelarRefusesTheWeighingAndLogsTheRefusal)
{
    // Cancelar needs no login and writes one log row for the refusal.
    EXPECT_EQ(exibe(mensagem.B_Cancelar), QDialog::Rejected);
    EXPECT_FALSE(mensagem.isVisible());
    EXPECT_TRUE(mensagem.Cancelou);
    EXPECT_EQ(operador.vistos.size(), 1u) << "no login";
    EXPECT_EQ(novasLinhas(), 1);

    // Shown again without the release: allowed while open, refused once left
    // with Esc, which logs nothing.
    mensagem.B_Continuar->hide();
    // Starts true so the check only passes if the callback ran and saw the message not yet
    // cancelled.
    bool cancelouAberta = true;
    operador.responde([&](QDialog& d) {
        mostra(d);
        cancelouAberta = mensagem.Cancelou;
        QTest::keyClick(mensagem.Label1, Qt::Key_Escape);
        return d.result();
    });
    Interacao::atual().exibe(mensagem);
    EXPECT_FALSE(cancelouAberta);
    EXPECT_TRUE(mensagem.Cancelou);
    EXPECT_FALSE(mensagem.isVisible());
    EXPECT_EQ(novasLinhas(), 1);
}

// The log is written from the buttons' handlers: a failing write is presented
// like any other database error, and the weighing stays refused.
TEST_F(MensagemPesagem, ALogThatCannotBeWrittenIsPresented)
{
    // With the table renamed, the write from the button's handler fails.
    host().exec("ALTER TABLE talvo_pec.pesagem_desossa_log RENAME TO pesagem_desossa_log_fora");
    QStringList apresentadas;
    InstalaApresentador([&](const std::exception& e) { apresentadas << QString::fromUtf8(e.what()); });
    exibe(mensagem.B_Cancelar);
    InstalaApresentador({});
    ASSERT_EQ(apresentadas.size(), 1);
    EXPECT_TRUE(apresentadas[0].contains("pesagem_desossa_log")) << apresentadas[0].toStdString();
    EXPECT_FALSE(mensagem.isVisible());
    EXPECT_TRUE(mensagem.Cancelou);
}

TEST_F(Logins, Screenshots)
{
    TF_LoginLiberacaoPesagemDesossa login;
    mostra(login);
    QTest::keyClicks(login.Edit2, "Demo");
    // The password edits echo masked text.
    EXPECT_EQ(login.Edit2->displayText(), QString("****"));
    salvaTela(login, "TF_LoginLiberacaoPesagemDesossa");

    TF_VerificaSenha verifica;
    mostra(verifica);
    QTest::keyClicks(verifica.Senha, "Demo");
    EXPECT_EQ(verifica.Senha->displayText(), QString("****"));
    salvaTela(verifica, "TF_VerificaSenha");

    // Renders the message with a given font size, with or without the release button.
    const auto mensagem = [](bool liberacao, int fonte, const QString& nome) {
        TF_MensagensPesagemDesossa m;
        m.Label1->setText("Peso Inválido !!! 31,20 acima do peso máximo 28,00");
        QFont f = m.Label1->font();
        f.setPixelSize(fonte);
        m.Label1->setFont(f);
        m.B_Continuar->setVisible(liberacao);
        mostra(m);
        EXPECT_FALSE(m.Panel_ToolBar->isVisible());
        if (!liberacao) {
            // Without the release button, Cancelar must sit centred in the content area, within 2
            // pixels.
            EXPECT_NEAR(m.B_Cancelar->geometry().center().x(), m.Conteudo->width() / 2, 2) << "alone, centred";
        }
        salvaTela(m, nome);
    };
    mensagem(true, 37, "TF_MensagensPesagemDesossa");
    mensagem(false, 16, "TF_MensagensPesagemDesossa_sem_liberacao");
}

} // namespace
} // namespace talvo::test
