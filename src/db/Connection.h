#pragma once
// A database connection known by its alias. It either adopts a libpq handle
// that its owner (the host program) keeps open and closes, or opens its own
// from its parameter list. Statements outside a transaction commit on their
// own; inside one, a failing statement is undone alone and the transaction
// goes on, so a caller that handles the error may still commit the rest.

#include "DatabaseError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <set>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace talvo {

class Query;
class VigiaConexao;

using PgResultPtr = std::shared_ptr<PGresult>;

class Connection {
public:
    // The alias of the shared connection every screen uses.
    static constexpr const char* SharedAlias = "Data_Base";

    explicit Connection(QString alias = QString::fromLatin1(SharedAlias));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& alias() const { return alias_; }

    // Takes an open handle of another owner; it is never closed here.
    void adopt(PGconn* handle);
    // Opens a handle of its own from the parameter list, then runs afterConnect.
    void open();
    // Closes the datasets open on this connection, then lets the handle go
    // (closing it only when this connection opened it).
    void close();
    bool connected() const { return handle_ != nullptr; }
    PGconn* handle() const { return handle_; }

    // The server session was lost: every statement raises ConexaoPerdida
    // until its watcher opened it again.
    bool perdida() const { return perdida_; }
    // Reads what the server sent while no statement ran (a session ended by
    // the server says so at once); marks the loss. For the idle socket's watcher.
    void verificaOcioso();
    // Runs once each time a loss is found.
    std::function<void()> aoPerder;
    // Runs before each round trip with the statement's text: tests cut the
    // server session at a chosen statement with it.
    std::function<void(const QByteArray& sql)> antesDoEnvio;
    // The watcher that reconnects this connection, when one watches it.
    VigiaConexao* vigia() const { return vigia_; }

    // Parameter list as NAME=VALUE lines. Only while no handle is held.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& params);
    // Value of the first NAME=... line (names compared ignoring case); empty when missing.
    QString param(const QString& name) const;
    // The libpq keyword=value lines the held handle was opened with (the
    // password among them when one was used), for a second connection to the
    // same server as the same user; kept in memory only.
    QStringList parametrosLibpq() const;

    // Runs after open() has connected (never after adopt()).
    std::function<void(Connection&)> afterConnect;

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Runs one statement. sql uses $1..$n; values are already in the server's text
    // form (nullopt = NULL), types are PostgreSQL type oids (0 = let the server decide).
    struct Parameter {
        std::optional<QByteArray> value;
        unsigned int type = 0;
        bool binary = false;
    };
    PgResultPtr execute(const QString& sql, const std::vector<Parameter>& parameters = {});
    // Parses and plans one statement ($1..$n untyped) without running it.
    void prepare(const QString& sql, int parameterCount);

    // Closes every query open on this connection.
    void closeDatasets();

    // Statements sent to the server so far, each a round trip (benchmarks count them).
    quint64 idasAoServidor() const { return idas_; }

private:
    friend class Query;
    friend class VigiaConexao;
    void attach(Query* q) { queries_.insert(q); }
    void detach(Query* q) { queries_.erase(q); }
    PgResultPtr run(const QByteArray& sql, const std::vector<Parameter>& parameters);
    void command(const char* sql);
    void exigeConectada() const;
    // Raises ConexaoPerdida while the session is lost.
    void exigeSessao() const;
    // The statement failed: a lost session is marked and raised as such.
    [[noreturn]] void falhou(PGresult* result);
    void marcaPerdida();
    void avisaEnvio(const QByteArray& sql);
    // The handle's session was opened again: statements may run.
    void sessaoReaberta();

    QString alias_;
    PGconn* handle_ = nullptr;
    bool owned_ = false;
    QStringList params_;
    std::set<Query*> queries_;
    quint64 idas_ = 0;
    bool savepoint_ = false;  // a statement's savepoint is still set in the open transaction
    bool perdida_ = false;
    VigiaConexao* vigia_ = nullptr;
};

// The connection registered under an alias (case-insensitive); throws when none is.
Connection& connectionByAlias(const QString& alias);

} // namespace talvo
