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

// What an operator reads of an exception: a database error's primary message,
// any other exception's whole text.
inline QString MensagemPrincipal(const std::exception& e)
{
    const auto* erro = dynamic_cast<const DatabaseError*>(&e);
    return erro ? erro->primaryMessage() : QString::fromUtf8(e.what());
}

} // namespace talvo
