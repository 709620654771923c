#pragma once
// The host's own statements on its libpq handle (the session rows it leaves
// for the library, the demonstration's read-back), with text parameters.

#include <libpq-fe.h>

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace talvo::host {

using Linhas = std::vector<QStringList>;

// The rows of the statement (none for a command); raises std::runtime_error
// with the server's message when it fails.
Linhas Consulta(PGconn* conn, const char* sql, const std::vector<QByteArray>& parametros = {});

} // namespace talvo::host
