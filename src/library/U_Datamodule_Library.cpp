/*
 * Owns the shared connection and prepares each session it opens: the role first, then the session
 * formats, then the company. SetEmpresa sets the company again later on a query built with no
 * alias.
 */
#include "U_Datamodule_Library.h"

#include "FormatSettings.h"
#include "Query.h"

namespace talvo {

TDataModule_Library::TDataModule_Library(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // Hooked up once here, so every connect of Database1 runs the three steps below on that new
    // session.
    Database1.afterConnect = [this](Connection& sender) { Database1AfterConnect(sender); };
}

void TDataModule_Library::SetEmpresa(double empresa)
{
    Query q;
    q.sql() << QStringLiteral("SELECT talvo.pkg_talvo_set_empresa(:empresa)");
    q.paramByName(QStringLiteral("empresa")).setValue(empresa);
    q.execSql();
}

void TDataModule_Library::Database1AfterConnect(Connection& sender)
{
    // Bound to the alias of the connection that was just opened, so the statements run in that
    // session.
    Query q(sender.alias());
    // The role needs no password here: the server grants it to its members only.
    q.sql() = QStringList{QStringLiteral("SET ROLE talvo_user")};
    q.execSql();
    q.sql() = QStringList{QStringLiteral("SELECT talvo.set_nls_parameters()")};
    q.execSql();
    q.sql() = QStringList{QStringLiteral("SELECT talvo.pkg_talvo_set_empresa(:empresa)")};
    const std::optional<double> company = FormatSettings::current().parseNumber(sender.param(QStringLiteral("DEFAULT COMPANY")));
    // A missing or unparsable "DEFAULT COMPANY" sets company 1.
    q.paramByName(QStringLiteral("empresa")).setValue(company.value_or(1.0));
    q.execSql();
}

} // namespace talvo
