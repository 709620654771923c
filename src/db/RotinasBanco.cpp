/*
 * Each routine builds a short-lived Query, fills its SQL lines and parameters, then either reads
 * one value through firstValue or runs a command. firstValue opens the query and takes the first
 * field of the first row. The file also turns values into text the server parses back, names the
 * terminal from the environment or host, and tells whether a query's record holds unsaved changes
 * by comparing each field with its old value.
 */
#include "RotinasBanco.h"

#include "FormatSettings.h"

#include <unistd.h>

#include <QtGlobal>

namespace talvo {

namespace {

// First column of the first row of a one-statement query, null when no row.
QVariant firstValue(Query& q)
{
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

QString upperAtoZ(QString text)
{
    // Only ASCII a to z are raised, unlike QString::toUpper; for example "pc-ção" becomes
    // "PC-ção".
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

} // namespace

QString TextoParaServidor(const QVariant& valor)
{
    // QString::number ignores the locale, so the separator is always a point: 1234567.5 gives
    // "1234567.5" and 1e20 gives "1e+20" with 15 significant digits. Date-times drop milliseconds
    // and time zone.
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return valor.toString();
    }
}

QString UsuarioBanco()
{
    // session_user: the login, which an enabled role does not hide.
    Query q;
    q.sql() << QStringLiteral("select session_user \"USER\" from dual");
    return firstValue(q).toString();
}

int EmpresaAtual()
{
    Query q;
    q.sql() << QStringLiteral("select talvo.pkg_talvo_get_empresa() EMPRESA from dual");
    return static_cast<int>(firstValue(q).toLongLong());
}

QDateTime DataServidor()
{
    Query q;
    // The clock itself, to the second: inside a transaction localtimestamp
    // would give the moment the transaction began.
    q.sql() << QStringLiteral("SELECT date_trunc('second', clock_timestamp())::timestamp \"Data\" FROM DUAL");
    return firstValue(q).toDateTime();
}

double ProximoSequencial(const QString& sequencia, const QString& alias)
{
    const QString name = sequencia.trimmed();
    Query q(alias);
    q.sql() << QStringLiteral("SELECT nextval(:SEQUENCIA) SEQUENCIAL FROM DUAL");
    q.paramByName(QStringLiteral("SEQUENCIA")).setValue(name);
    // The ConexaoPerdida handler comes first so that error leaves with its own type; every other
    // database error, whatever its cause, is reported as the sequence not existing.
    try {
        return firstValue(q).toDouble();
    } catch (const ConexaoPerdida&) {
        throw;
    } catch (const DatabaseError&) {
        throw DatabaseError(QStringLiteral("Sequence %1 não existe!").arg(name));
    }
}

QVariant BuscaValor(const QString& tabela, const QString& coluna, const QString& colunaChave,
                    const QString& condicao, const QVariant& chave, const QString& alias)
{
    Query q(alias);
    // Table and columns are spliced in as text; only the key travels as :1. For example
    // BuscaValor("CLIENTE", "NOME", "CODIGO", "", 42) runs SELECT NOME FROM CLIENTE WHERE CODIGO =
    // :1 with :1 bound as the text "42".
    q.sql() << QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(coluna, tabela, colunaChave);
    if (!condicao.isEmpty())
        q.sql() << QStringLiteral("AND (%1)").arg(condicao);
    q.paramByName(QStringLiteral("1")).setValue(TextoParaServidor(chave));
    return firstValue(q);
}

QVariant LeConfig(const QString& coluna)
{
    Query q;
    // No key or order is given, so the value comes from whatever row the table returns first.
    q.sql() << QStringLiteral("SELECT %1 FROM TALVO.CONFIG_TALVO").arg(coluna);
    return firstValue(q);
}

QString NomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q;
    q.sql() << QStringLiteral("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.paramByName(QStringLiteral("empresa")).setValue(codigoEmpresa);
    // QString::toUpper raises accented letters as well, unlike upperAtoZ.
    return firstValue(q).toString().toUpper();
}

QImage LogotipoEmpresa()
{
    try {
        Query q;
        q.sql() << QStringLiteral("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA")
                << QStringLiteral(" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO_GET_EMPRESA()");
        const QVariant logo = firstValue(q);
        return logo.isNull() ? QImage() : QImage::fromData(logo.toByteArray());
    } catch (...) {
        return {};
    }
}

void LimpaClausulaIn(int chave)
{
    Query q;
    q.sql() << QStringLiteral("DELETE FROM TALVO.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.paramByName(QStringLiteral("Chave")).setValue(chave);
    q.execSql();
}

void InsereClausulaIn(int chave, const QVariant& valor)
{
    QString column;
    switch (valor.isNull() ? QMetaType::UnknownType : valor.metaType().id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Float: case QMetaType::Double: case QMetaType::UChar: case QMetaType::SChar:
        column = QStringLiteral("NUMERO ) ");
        break;
    case QMetaType::QDate: case QMetaType::QDateTime:
        column = QStringLiteral("DATA )");
        break;
    case QMetaType::QString: case QMetaType::QByteArray:
        column = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    }
    Query q;
    // Each column choice carries the closing parenthesis, so the lines join into INSERT INTO
    // TALVO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS ).
    q.sql() << QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , ") << column
            << QStringLiteral("VALUES ( :CHAVE , :DADOS )");
    q.paramByName(QStringLiteral("CHAVE")).setValue(chave);
    // Bytes become Latin-1 text, one character per byte, and other values server text, so DADOS
    // always binds as text and empty text goes in as NULL.
    q.paramByName(QStringLiteral("DADOS")).setValue(
        valor.metaType().id() == QMetaType::QByteArray ? QString::fromLatin1(valor.toByteArray()) : TextoParaServidor(valor));
    q.execSql();
}

void MarcaUsoLayout(const QString& alias, double idLayoutExp)
{
    Query q(alias);
    // The function is called through a SELECT run by execSql, so its result row is not kept.
    q.sql() << QStringLiteral(" select ") << QStringLiteral("   talvo_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp) ");
    q.paramByName(QStringLiteral("id_layout_exp")).setValue(idLayoutExp);
    q.execSql();
}

QString LeParametrosSessao()
{
    Query q(QStringLiteral("data_base"));
    q.sql() << QStringLiteral("select * from talvo.talvo_session where name like '*BDE*%' order by n_value");
    q.open();
    QString list;
    for (; !q.eof(); q.next())
        list += q.fieldByName(QStringLiteral("NAME")).asString().remove(QStringLiteral("*BDE*")) + QLatin1Char('=') +
                q.fieldByName(QStringLiteral("C_VALUE")).asString() + QLatin1Char('\n');
    // The same query runs the delete only after every row was read, with the same name pattern as
    // the read.
    q.sql() = QStringList{QStringLiteral("delete from talvo.talvo_session where name like '*BDE*%'")};
    q.execSql();
    return list;
}

QString NomeTerminal()
{
    const QString client = qEnvironmentVariable("ClientName");
    const QString trimmed = client.trimmed();
    // Blank, Console and too-short names are judged on the trimmed text, '?' and U+00FF on the raw
    // one; "  AB " trims to two characters, so the host name is used. A usable name is returned
    // with its spaces.
    const bool unusable = trimmed.isEmpty() || trimmed == QLatin1String("Console") ||
                          trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 ||
                          client.contains(QLatin1Char('?')) || client.contains(QChar(0x00FF));
    if (!unusable)
        return upperAtoZ(client);
    // The zeroed buffer and the one byte held back keep a terminator even when the name is cut.
    char host[16] = {};
    gethostname(host, sizeof host - 1);  // a longer name is cut to 15 characters
    return upperAtoZ(QString::fromLocal8Bit(host));
}

void SubstituiEmLista(Query& query, const QString& antigo, const QString& novo)
{
    // The lines are changed in place through the non-const sql(), so the query runs the new text
    // next.
    for (QString& line : query.sql())
        line = SubstituiTexto(line, antigo, novo);
}

bool RegistroAlterado(const Query* query)
{
    // Outside insert mode the current row must lie among the rows, so an empty query or one moved
    // past its end reports no change.
    if (!query || !query->active() || (query->state() != Query::State::Insert &&
                                       (query->recNo() < 0 || query->recNo() >= query->recordCount())))
        return false;
    const FormatSettings& fmt = FormatSettings::current();
    // The cast only reaches the non-const field(); the loop reads and changes nothing.
    auto& q = const_cast<Query&>(*query);
    for (int i = 0; i < q.fieldCount(); ++i) {
        const Field& f = q.field(i);
        // Blobs count only through their modified flag, which in browse mode is the only way to
        // report a change.
        if (f.type() == FieldType::Blob) {
            if (f.modified())
                return true;
        } else if (q.state() == Query::State::Edit) {
            // Values that format to the same text count as unchanged.
            if (fmt.toText(f.value()) != fmt.toText(f.oldValue()))
                return true;
        } else if (q.state() == Query::State::Insert) {
            if (!f.value().isNull())
                return true;
        }
    }
    return false;
}

} // namespace talvo
