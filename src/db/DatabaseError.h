#pragma once

#include <QString>

#include <stdexcept>

namespace talvo {

// A failure of the database or of the data-access layer. what() is the
// server's message as it sent it (UTF-8), or the layer's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, QString sqlState = {})
        : std::runtime_error(message.toStdString()), sqlState_(std::move(sqlState))
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
    // The SQLSTATE code the server gave, empty for the layer's own errors.
    const QString& sqlState() const { return sqlState_; }

private:
    QString sqlState_;
};

} // namespace talvo
