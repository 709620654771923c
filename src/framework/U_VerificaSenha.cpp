/*
 * Checks a user name and password by opening a second connection with them. On show the form
 * centres itself, prefills the user name from UsuarioBanco(), clears Conectou and puts focus in
 * the password. OK first queries the main connection, then tries Database_Login with the typed
 * name and password. On success the dialog is accepted with Conectou true; on failure it shows an
 * error and returns to the password. Enter in the user field moves to the password, and Enter in
 * the password presses OK.
 */
#include "U_VerificaSenha.h"

#include "Apresentador.h"
#include "C_Login.h"
#include "Interacao.h"
#include "Query.h"
#include "RotinasBanco.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace talvo {

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_VerificaSenha"));
    setWindowTitle(QStringLiteral("Login"));
    Label1 = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Usuário"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Senha"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Usuario = new QLineEdit(this);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    // The user field is forced to upper case.
    ForcaCaixa(Usuario, Caixa::Alta);
    Senha = new QLineEdit(this);
    Senha->setObjectName(QStringLiteral("Senha"));
    ConfiguraSenha(Senha);
    Label2->setBuddy(Usuario);
    Label3->setBuddy(Senha);
    B_OK = new QPushButton(QStringLiteral("&OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    // Not auto-default; Enter is handled by the event filter instead.
    B_OK->setAutoDefault(false);
    Database_Login = new TConexaoLogin(this);
    Database_Login->setObjectName(QStringLiteral("Database_Login"));

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->setVerticalSpacing(8);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Usuario, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(Senha, 2, 1);
    grade->addWidget(B_OK, 3, 1, Qt::AlignRight);
    setFixedSize(320, 150);

    Usuario->installEventFilter(this);
    Senha->installEventFilter(this);
    ConectaProtegido(B_OK, &QPushButton::clicked, this, [this] { B_OKClick(); });
}

void TF_VerificaSenha::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    Usuario->setText(UsuarioBanco());
    Conectou = false;
    // Focus goes to the password, since the user name is already filled in.
    Senha->setFocus();
}

void TF_VerificaSenha::B_OKClick()
{
    // The main connection must answer before a second one is tried beside it.
    Query q;
    q.sql() << QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL");
    q.open();
    // Conectou keeps the result, so the caller can read it after the dialog closes.
    Conectou = Database_Login->conecta(Usuario->text(), Senha->text());
    if (Conectou) {
        accept();
        return;
    }
    Interacao::atual().mensagem(QStringLiteral("Erro"), QStringLiteral("Senha e usuário não combinam !"),
                                Interacao::Icone::Erro);
    // The typed password stays in place, and focus returns to it for another try.
    Senha->setFocus();
}

bool TF_VerificaSenha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Escape || ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && watched == Senha)) {
            ExecutaProtegido([this] { B_OKClick(); });
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && watched == Usuario) {
            // Enter in the user field only moves on; it never tries the login.
            Senha->setFocus();
            return true;
        }
    }
    // Other events and keys get the dialog's usual handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace talvo
