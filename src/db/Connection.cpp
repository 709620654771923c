/*
 * Wraps one libpq session per alias, registered in a process-wide, mutex-guarded table keyed by
 * the upper-cased alias. open builds a session from name=value parameter lines; adopt takes over a
 * handle it does not own. Every statement goes through run, which checks the session, calls the
 * send hook, counts a round trip and turns failures into DatabaseError, or into ConexaoPerdida
 * after marking the session lost. Inside a transaction, execute wraps each statement in its own
 * savepoint, so a failure undoes only that statement.
 */
#include "Connection.h"

#include "Query.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QHash>
#include <QMutex>

namespace talvo {

namespace {

// The aliases of every thread's connections: the label worker registers its
// own while the screens look theirs up.
QHash<QString, Connection*>& registry()
{
    // Keys are upper-cased aliases, so lookups ignore case; a later Connection with the same alias
    // replaces the earlier entry.
    static QHash<QString, Connection*> connections;
    return connections;
}

QMutex& registryLock()
{
    static QMutex lock;
    return lock;
}

QString errorText(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}

QString resultField(PGresult* result, int code)
{
    const char* value = result ? PQresultErrorField(result, code) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

QString resultMessage(PGresult* result, PGconn* handle)
{
    QString message = errorText(result ? PQresultErrorMessage(result) : "");
    return message.isEmpty() ? errorText(PQerrorMessage(handle)) : message;
}

// Names of the parameter list that mean a libpq keyword; any other name that
// is itself a libpq keyword (in lower case) passes as it is.
const QHash<QString, QByteArray>& keywordOf()
{
    static const QHash<QString, QByteArray> map{
        {QStringLiteral("SERVER NAME"), "host"},   {QStringLiteral("HOST"), "host"},
        {QStringLiteral("PORT"), "port"},          {QStringLiteral("DATABASE NAME"), "dbname"},
        {QStringLiteral("DBNAME"), "dbname"},      {QStringLiteral("USER NAME"), "user"},
        {QStringLiteral("PASSWORD"), "password"},
    };
    return map;
}

} // namespace

ConexaoPerdida::ConexaoPerdida(const QString& detalhe, QString sqlState)
    : DatabaseError(detalhe.isEmpty() ? Mensagem() : Mensagem() + QLatin1Char('\n') + detalhe, std::move(sqlState),
                    Mensagem())
{
}

QString ConexaoPerdida::Mensagem()
{
    return QCoreApplication::translate("talvo::ConexaoPerdida", "Sem conexão com o banco de dados — reconectando…");
}

bool EstadoDeConexaoPerdida(const QString& sqlState)
{
    // SQLSTATE class 08 is connection exception, and 57P codes are shutdowns or refused
    // connections; both mean the session is gone.
    return sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P"));
}

Connection::Connection(QString alias) : alias_(std::move(alias))
{
    const QMutexLocker lock(&registryLock());
    registry().insert(alias_.toUpper(), this);
}

Connection::~Connection()
{
    close();
    const QMutexLocker lock(&registryLock());
    auto& r = registry();
    // Removes the entry only if it still points here, so destroying an older Connection does not
    // unregister a newer one that took the same alias.
    if (r.value(alias_.toUpper()) == this)
        r.remove(alias_.toUpper());
}

Connection& connectionByAlias(const QString& alias)
{
    Connection* c = nullptr;
    {
        const QMutexLocker lock(&registryLock());
        c = registry().value(alias.toUpper());
    }
    // The pointer is used after the lock is released, so the Connection must outlive the caller's
    // use of it.
    if (!c)
        throw DatabaseError(QStringLiteral("Banco de dados \"%1\" não encontrado!").arg(alias));
    return *c;
}

void Connection::adopt(PGconn* handle)
{
    // Only a live, connected handle is accepted; a different current handle is closed first, while
    // adopting the same one again keeps it open.
    if (!handle || PQstatus(handle) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("Conexão inválida: o identificador recebido não é de uma sessão aberta."));
    if (handle_ && handle_ != handle)
        close();
    handle_ = handle;
    // Adopted handles are not owned: close drops the pointer without PQfinish, leaving the handle
    // to whoever created it.
    owned_ = false;
    perdida_ = false;
}

void Connection::open()
{
    if (handle_)
        return;
    // UTF8 encoding and the application name come first; libpq lets a later value of the same
    // keyword override an earlier one, so a parameter line can replace them.
    std::vector<QByteArray> keys{"client_encoding", "application_name"};
    std::vector<QByteArray> values{"UTF8", "talvo"};
    // The keywords this libpq knows, read on each open, so any of them may be given directly by
    // name.
    const QStringList libpqKeywords = [] {
        QStringList out;
        PQconninfoOption* defaults = PQconndefaults();
        for (PQconninfoOption* o = defaults; o && o->keyword; ++o)
            out << QString::fromLatin1(o->keyword);
        PQconninfoFree(defaults);
        return out;
    }();
    for (const QString& line : params_) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with an empty name are skipped; e.g. "Server Name=db1" maps through
        // keywordOf to host, "sslmode=require" passes as itself, and "Foo=1" is dropped.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        QByteArray key = keywordOf().value(name.toUpper());
        if (key.isEmpty() && libpqKeywords.contains(name.toLower()))
            key = name.toLower().toUtf8();
        if (key.isEmpty())
            continue;
        keys.push_back(key);
        values.push_back(line.mid(eq + 1).toUtf8());
    }
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* c = PQconnectdbParams(k.data(), v.data(), 0);
    // A failed connection object still has to be finished to free it, so its message is copied
    // first.
    if (PQstatus(c) != CONNECTION_OK) {
        const QString message = errorText(PQerrorMessage(c));
        PQfinish(c);
        throw DatabaseError(message);
    }
    handle_ = c;
    owned_ = true;
    perdida_ = false;
    // If afterConnect throws, the fresh session is closed, so a half-prepared connection is never
    // left open.
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close()
{
    // Every registered query is closed first, whether or not the handle is owned.
    closeDatasets();
    if (handle_ && owned_)
        PQfinish(handle_);
    handle_ = nullptr;
    owned_ = false;
    perdida_ = false;
}

void Connection::exigeConectada() const
{
    if (!handle_)
        throw DatabaseError(QStringLiteral("Banco de dados \"%1\" não está conectado!").arg(alias_));
}

void Connection::exigeSessao() const
{
    exigeConectada();
    // A lost session is refused with ConexaoPerdida before anything is sent, until close, adopt or
    // sessaoReaberta clears the flag.
    if (perdida_)
        throw ConexaoPerdida();
}

void Connection::marcaPerdida()
{
    // The aoPerder hook runs once per loss; the savepoint is forgotten because the server side of
    // it is gone.
    if (perdida_)
        return;
    perdida_ = true;
    savepoint_ = false;
    if (aoPerder)
        aoPerder();
}

void Connection::falhou(PGresult* result)
{
    const QString message = resultMessage(result, handle_);
    const QString state = resultField(result, PG_DIAG_SQLSTATE);
    // A broken link or a connection-class SQLSTATE becomes ConexaoPerdida; any other failure is a
    // DatabaseError carrying the state and the primary message. It never returns.
    if (PQstatus(handle_) == CONNECTION_BAD || EstadoDeConexaoPerdida(state)) {
        marcaPerdida();
        throw ConexaoPerdida(message, state);
    }
    throw DatabaseError(message, state, resultField(result, PG_DIAG_MESSAGE_PRIMARY));
}

void Connection::verificaOcioso()
{
    if (!handle_ || perdida_)
        return;
    // Reads whatever the idle socket holds; a read failure or a bad status marks the session lost
    // without throwing.
    if (!PQconsumeInput(handle_) || PQstatus(handle_) == CONNECTION_BAD) {
        marcaPerdida();
        return;
    }
    // Notices and notifications of an idle session are of no use here.
    while (PGnotify* n = PQnotifies(handle_))
        PQfreemem(n);
}

void Connection::avisaEnvio(const QByteArray& sql)
{
    // A copy: the hook may take itself away while it runs.
    if (const auto gancho = antesDoEnvio)
        gancho(sql);
}

void Connection::sessaoReaberta()
{
    perdida_ = false;
    savepoint_ = false;
}

void Connection::closeDatasets()
{
    const std::set<Query*> open = queries_;
    for (Query* q : open)
        q->close();
}

QStringList Connection::parametrosLibpq() const
{
    exigeConectada();
    QStringList out;
    PQconninfoOption* options = PQconninfo(handle_);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val && *o->val)
            out << QString::fromLatin1(o->keyword) + QLatin1Char('=') + QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return out;
}

void Connection::setParams(const QStringList& params)
{
    if (handle_)
        throw DatabaseError(QStringLiteral("A lista de parâmetros da conexão só pode ser trocada sem conexão."));
    params_ = params;
}

QString Connection::param(const QString& name) const
{
    for (const QString& line : params_) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

bool Connection::inTransaction() const
{
    // A lost session counts as one still in a transaction: nothing of it was
    // committed, and a scope that began one must not take it as ended.
    return handle_ && (perdida_ || PQtransactionStatus(handle_) != PQTRANS_IDLE);
}

void Connection::command(const char* sql)
{
    run(sql, {});
}

void Connection::startTransaction()
{
    exigeSessao();
    // Refuses to nest, since a BEGIN inside a transaction would only draw a server warning.
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação em andamento."));
    command("BEGIN");
    savepoint_ = false;
}

void Connection::commit()
{
    savepoint_ = false;
    command("COMMIT");
}

void Connection::rollback()
{
    savepoint_ = false;
    command("ROLLBACK");
}

PgResultPtr Connection::execute(const QString& sql, const std::vector<Parameter>& parameters)
{
    exigeSessao();
    const QByteArray text = sql.toUtf8();
    // Inside a transaction a failing statement is undone alone, as the plant's
    // statements expect, instead of aborting the whole transaction.
    if (PQtransactionStatus(handle_) != PQTRANS_INTRANS) {
        // Outside an open transaction (idle, or already failed), the statement runs without a
        // savepoint.
        savepoint_ = false;
        return run(text, parameters);
    }
    // The previous statement's savepoint is released in the same round trip
    // that sets this one's.
    command(savepoint_ ? "RELEASE SAVEPOINT talvo_instrucao; SAVEPOINT talvo_instrucao" : "SAVEPOINT talvo_instrucao");
    // Set only once the SAVEPOINT command has succeeded; if it threw, the flag keeps its old
    // value.
    savepoint_ = true;
    try {
        PgResultPtr result = run(text, parameters);
        // A statement that ended the transaction (COMMIT) took the savepoint with it.
        if (PQtransactionStatus(handle_) != PQTRANS_INTRANS)
            savepoint_ = false;
        return result;
    } catch (const ConexaoPerdida&) {
        // Lost-session errors pass straight through, since the session can take no ROLLBACK TO.
        throw;
    } catch (const DatabaseError&) {
        // Rolled back to, the savepoint stays for the next statement to release.
        if (PQtransactionStatus(handle_) == PQTRANS_INERROR)
            command("ROLLBACK TO SAVEPOINT talvo_instrucao");
        else
            savepoint_ = PQtransactionStatus(handle_) == PQTRANS_INTRANS;
        throw;
    }
}

void Connection::prepare(const QString& sql, int parameterCount)
{
    exigeSessao();
    const QByteArray text = sql.toUtf8();
    avisaEnvio(text);
    ++idas_;
    PgResultPtr result(PQprepare(handle_, "", text.constData(), parameterCount, nullptr), &PQclear);
    if (result && PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return;
    falhou(result.get());
}

PgResultPtr Connection::run(const QByteArray& sql, const std::vector<Parameter>& parameters)
{
    exigeSessao();
    avisaEnvio(sql);
    PGresult* r;
    ++idas_;
    if (parameters.empty()) {
        // Without parameters a text may hold several statements.
        r = PQexec(handle_, sql.constData());
    } else {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<unsigned int> types;
        for (const Parameter& p : parameters) {
            // A parameter without a value is sent as SQL NULL; binary values use their byte
            // length, while text values are read up to their terminator.
            values.push_back(p.value ? p.value->constData() : nullptr);
            lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
            formats.push_back(p.binary ? 1 : 0);
            types.push_back(p.type);
        }
        r = PQexecParams(handle_, sql.constData(), static_cast<int>(parameters.size()), types.data(), values.data(),
                         lengths.data(), formats.data(), 0);
    }
    PgResultPtr result(r, &PQclear);
    // A null result (out of memory or a lost link) is treated as a fatal error, and an empty query
    // counts as success.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return result;
    falhou(r);
}

} // namespace talvo
