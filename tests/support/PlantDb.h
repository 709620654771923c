#pragma once
// Plant databases for tests and benchmarks: a database of its own cloned from
// the template database that a run loads once, and a thin libpq wrapper for
// running SQL.

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvo::test {

// Result of one statement; cells are text as the server sends them, null as nullopt.
class PgResult {
public:
    explicit PgResult(PGresult* r) : res_(r, &PQclear) {}
    int rows() const { return PQntuples(res_.get()); }
    int columns() const { return PQnfields(res_.get()); }
    std::optional<std::string> at(int row, int col) const;
    std::string text(int row, int col) const { return at(row, col).value_or(""); }
    std::vector<std::string> column(int col) const;
    std::string name(int col) const { return PQfname(res_.get(), col); }

private:
    std::shared_ptr<PGresult> res_;
};

// One open connection; every failure throws std::runtime_error with the server's message.
class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo);
    PgConnection(PgConnection&&) = default;
    ~PgConnection();

    PgResult exec(const std::string& sql) const;
    // Positional parameters $1..$n, passed as text (nullopt = NULL).
    PgResult exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) const;
    // First column of the first row, nullopt when null or no row.
    std::optional<std::string> value(const std::string& sql,
                                     const std::vector<std::optional<std::string>>& params = {}) const;
    PGconn* handle() const { return conn_.get(); }

private:
    std::unique_ptr<PGconn, void (*)(PGconn*)> conn_;
};

// Connection string of the cluster's administrator (may create databases):
// TALVO_TEST_ADMIN_CONNINFO, or the project's local cluster.
std::string adminConninfo();

// A plant database of its own, cloned from the template, dropped on destruction.
class PlantDatabase {
public:
    explicit PlantDatabase(const std::string& suite);
    ~PlantDatabase();
    PlantDatabase(const PlantDatabase&) = delete;
    PlantDatabase& operator=(const PlantDatabase&) = delete;

    const std::string& name() const { return name_; }
    // The administrator on this database.
    std::string conninfo() const;
    // A password login over TCP, as a terminal logs in.
    std::string tcpConninfo(const std::string& user, const std::string& password) const;

private:
    std::string name_;
};

// Password of the demo plant's database users, as the loader was given it.
std::string demoPassword();

} // namespace talvo::test
