#pragma once
// Proving who stands at the terminal: a typed account and password are
// accepted when the database accepts them on a second connection of their
// own. The system itself never stores nor compares a password.

#include "C_Form5.h"

#include <QObject>

class QLabel;
class QLineEdit;

typedef struct pg_conn PGconn;

namespace talvo {

// A second connection to the server and database of "Data_Base", under a
// typed account. Only a server that asked for the password and accepted it
// proves anything: a login the server lets in without one is refused. The
// password is used for the attempt alone.
class TConexaoLogin : public QObject {
    Q_OBJECT
public:
    explicit TConexaoLogin(QObject* parent = nullptr);
    ~TConexaoLogin() override;

    // Closes any previous connection and tries the account; a refusal is no
    // error. An empty account or password is refused without an attempt.
    bool conecta(const QString& usuario, const QString& senha);
    void desconecta();
    bool conectado() const { return conexao_ != nullptr; }

private:
    PGconn* conexao_ = nullptr;
};

// Letters typed, pasted or set into the edit are kept in one case.
enum class Caixa { Alta, Baixa };
void ForcaCaixa(QLineEdit* edit, Caixa caixa);
// A password edit: "*" for every letter, letters in lower case.
void ConfiguraSenha(QLineEdit* edit);

// The account and password dialog the logins derive from.
class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;  // account
    QLineEdit* Edit2 = nullptr;  // password, lower case
    TConexaoLogin* Database_Login = nullptr;
};

} // namespace talvo
