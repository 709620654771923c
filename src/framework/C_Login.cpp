/*
 * Proves a typed account by opening a second libpq connection to the server and database of the
 * shared connection, and keeps that connection while the login stands. ForcaCaixa and
 * ConfiguraSenha keep an edit's text in one case. TCF_Login lays out the account and password
 * edits on the TFilter5 dialog.
 */
#include "C_Login.h"

#include "Connection.h"

#include <libpq-fe.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace talvo {

TConexaoLogin::TConexaoLogin(QObject* parent) : QObject(parent) {}

TConexaoLogin::~TConexaoLogin()
{
    // No libpq connection outlives the object.
    desconecta();
}

bool TConexaoLogin::conecta(const QString& usuario, const QString& senha)
{
    // The previous connection is closed first, so a refused attempt leaves conectado() false
    // instead of keeping the old login.
    desconecta();
    // libpq would fill a missing account or password from the environment or
    // the password file, proving nothing about who typed them.
    if (usuario.isEmpty() || senha.isEmpty())
        return false;
    const Connection& principal = connectionByAlias(QString::fromLatin1(Connection::SharedAlias));
    // A missing shared connection is an error, thrown rather than answered with false as a refusal
    // is.
    if (!principal.connected())
        throw DatabaseError(QStringLiteral("Banco de dados \"%1\" não está conectado!").arg(principal.alias()));
    PGconn* base = principal.handle();
    const QByteArray conta = usuario.toUtf8();
    QByteArray segredo = senha.toUtf8();
    const char* const chaves[] = {"host", "port", "dbname", "user", "password", "application_name", nullptr};
    // Host, port and database are read from the live shared connection, so the attempt reaches the
    // server the system already uses.
    const char* const valores[] = {PQhost(base), PQport(base), PQdb(base), conta.constData(), segredo.constData(),
                                   "talvo", nullptr};
    // With expand_dbname 0 the dbname value is taken literally, not parsed as a connection string.
    PGconn* c = PQconnectdbParams(chaves, valores, 0);
    // The UTF-8 copy of the password is overwritten right after the attempt. The caller's QString
    // is not touched.
    segredo.fill('\0');
    // PQconnectionUsedPassword is true only when the server asked for the password, so a login let
    // in without one is refused.
    if (PQstatus(c) == CONNECTION_OK && PQconnectionUsedPassword(c)) {
        conexao_ = c;
        return true;
    }
    // A failed attempt still returns a connection object from libpq, and it has to be freed.
    PQfinish(c);
    return false;
}

void TConexaoLogin::desconecta()
{
    if (conexao_)
        PQfinish(conexao_);
    conexao_ = nullptr;
}

void ForcaCaixa(QLineEdit* edit, Caixa caixa)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, caixa](const QString& texto) {
        const QString certo = caixa == Caixa::Alta ? texto.toUpper() : texto.toLower();
        // setText fires textChanged again, and this return ends that second pass because the text
        // is already in the right case.
        if (certo == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(certo);
        // setText moves the cursor to the end, so it is put back. Example: typing "a" at position
        // 1 of "ABC" gives "AaBC", then "AABC", with the cursor staying at 2.
        edit->setCursorPosition(cursor);
    });
}

void ConfiguraSenha(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // 42 is the character code of '*'.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    ForcaCaixa(edit, Caixa::Baixa);
}

TCF_Login::TCF_Login(QWidget* parent) : TFilter5(parent)
{
    Label1 = new QLabel(QStringLiteral("Digite o nome e a Senha do Usuário"), Conteudo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Usuário"), Conteudo);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Senha"), Conteudo);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit(Conteudo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(Conteudo);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    ConfiguraSenha(Edit2);
    Label2->setBuddy(Edit1);
    Label3->setBuddy(Edit2);
    Database_Login = new TConexaoLogin(this);
    Database_Login->setObjectName(QStringLiteral("Database_Login"));

    auto* grade = new QGridLayout(Conteudo);
    grade->setContentsMargins(16, 12, 16, 16);
    grade->setVerticalSpacing(8);
    grade->addWidget(Label1, 0, 0, 1, 2);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Edit1, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(Edit2, 2, 1);
    setFixedSize(340, 160);
}

} // namespace talvo
