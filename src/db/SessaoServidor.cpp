/*
 * Reads a connection's session settings into a hash and puts them on another or reopened
 * connection. Captura's column aliases become the keys that Aplica binds as :NAME parameters.
 */
#include "SessaoServidor.h"

#include "Connection.h"
#include "Instrucoes.h"
#include "Query.h"

namespace talvo {

namespace {

// With true as its second argument, current_setting gives null instead of failing for a talvo
// setting never set.
const QStringList LeSessao = LinhasSql(R"(
SELECT current_user AS PAPEL,
       current_setting('DateStyle') AS DATESTYLE,
       current_setting('talvo.nls_language', true) AS NLS_LANGUAGE,
       current_setting('talvo.nls_date_format', true) AS NLS_DATE_FORMAT,
       current_setting('talvo.nls_numeric_characters', true) AS NLS_NUMERIC_CHARACTERS,
       talvo.pkg_talvo_get_empresa() AS EMPRESA
)");

// coalesce turns those nulls into empty text; false keeps each setting for the whole session, not
// only the transaction.
const QStringList AplicaSessao = LinhasSql(R"(
SELECT set_config('role', :PAPEL, false),
       set_config('DateStyle', :DATESTYLE, false),
       set_config('talvo.nls_language', coalesce(:NLS_LANGUAGE, ''), false),
       set_config('talvo.nls_date_format', coalesce(:NLS_DATE_FORMAT, ''), false),
       set_config('talvo.nls_numeric_characters', coalesce(:NLS_NUMERIC_CHARACTERS, ''), false),
       talvo.pkg_talvo_set_empresa(:EMPRESA)
)");

} // namespace

int TSessaoServidor::empresa() const
{
    return configuracoes.value(QStringLiteral("EMPRESA")).toInt();
}

TSessaoServidor TSessaoServidor::Captura(const QString& alias)
{
    TSessaoServidor sessao;
    Query q(alias);
    q.sql() = LeSessao;
    q.open();
    for (int c = 0; c < q.fieldCount(); ++c)
        sessao.configuracoes.insert(q.field(c).name().toUpper(), q.field(c).value());
    return sessao;
}

void TSessaoServidor::Aplica(Connection& conexao) const
{
    Query q(conexao.alias());
    q.sql() = AplicaSessao;
    q.bindParams(configuracoes);
    q.open();
}

} // namespace talvo
