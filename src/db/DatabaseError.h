#pragma once

#include <QString>

#include <stdexcept>

namespace talvo {

// A failure of the database or of the data-access layer. what() is the
// server's message as it sent it (UTF-8: "ERROR:  ..." with its DETAIL,
// HINT and CONTEXT lines), or the layer's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, QString sqlState = {}, QString primary = {})
        : std::runtime_error(message.toStdString()), sqlState_(std::move(sqlState)), primary_(std::move(primary))
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    // The SQLSTATE code the server gave, empty for the layer's own errors.
    const QString& sqlState() const { return sqlState_; }
    // The server's primary message alone (no severity, detail, hint or
    // context); the whole message when the server gave none.
    QString primaryMessage() const { return primary_.isEmpty() ? message() : primary_; }

private:
    QString sqlState_;
    QString primary_;
};

// The server session is gone (the server restarted or was cut off, the
// session was ended): nothing sent since was done, and no statement runs on
// the connection until it has been opened again. The message is the
// operator's; the server's or libpq's own text follows on its own line.
class ConexaoPerdida : public DatabaseError {
public:
    explicit ConexaoPerdida(const QString& detalhe = {}, QString sqlState = {});
    // "Sem conexão com o banco de dados — reconectando…", in the operator's language.
    static QString Mensagem();
};

// SQLSTATE classes of a session lost: connection exceptions (08) and the
// server shutting the session down (57P).
bool EstadoDeConexaoPerdida(const QString& sqlState);

// What an operator reads of an exception: a database error's primary message,
// any other exception's whole text.
inline QString MensagemPrincipal(const std::exception& e)
{
    const auto* erro = dynamic_cast<const DatabaseError*>(&e);
    return erro ? erro->primaryMessage() : QString::fromUtf8(e.what());
}

} // namespace talvo
