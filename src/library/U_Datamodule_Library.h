#pragma once
// The library's data module: the shared database connection "Data_Base" and
// the language dispatcher.

#include "Connection.h"
#include "LanguageDispatcher.h"

#include <QObject>

namespace talvo {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);

    Connection Database1{QString::fromLatin1(Connection::SharedAlias)};
    LanguageDispatcher siLangDispatcher_Main;

    // Sets the session's company on the server.
    void SetEmpresa(double empresa);

private:
    // Prepares a session the library opened itself: enables the terminals'
    // role, sets the session formats and the company of "DEFAULT COMPANY".
    void Database1AfterConnect(Connection& sender);
};

} // namespace talvo
