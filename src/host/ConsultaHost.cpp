/*
 * Runs one statement through libpq with text parameters and turns the result into rows of text
 * columns. The server infers the parameter types, so callers cast in SQL, as in $1::numeric.
 */
#include "ConsultaHost.h"

#include <memory>
#include <stdexcept>

namespace talvo::host {

Linhas Consulta(PGconn* conn, const char* sql, const std::vector<QByteArray>& parametros)
{
    std::vector<const char*> valores;
    for (const QByteArray& p : parametros)
        valores.push_back(p.constData());
    // PQclear runs when r goes out of scope, including when the error below is thrown.
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(
        PQexecParams(conn, sql, int(valores.size()), nullptr, valores.data(), nullptr, nullptr, 0), &PQclear);
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK)
        throw std::runtime_error(QByteArray(PQresultErrorMessage(r.get())).trimmed().toStdString());
    Linhas linhas;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        QStringList colunas;
        for (int c = 0; c < PQnfields(r.get()); ++c)
            colunas << QString::fromUtf8(PQgetvalue(r.get(), i, c));
        linhas.push_back(colunas);
    }
    return linhas;
}

} // namespace talvo::host
