/*
 * Implements the libpq wrapper and the per-suite plant databases. Every connection string starts
 * from the administrator's one, which comes from the environment or from the project's cluster
 * script, and is rebuilt with one keyword replaced. A PlantDatabase clones talvo_template into a
 * database named after the suite and the process id, and drops it when destroyed. PgConnection
 * throws the server's message on a failed connect or statement, and PgResult shares its PGresult,
 * so copies of a result stay valid.
 */
#include "PlantDb.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace talvo::test {

namespace {

// Drops trailing newlines, carriage returns and spaces, so libpq's error messages, which end in a
// newline, read as one line.
std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Wraps a value in single quotes for a libpq connection string and backslash-escapes quotes and
// backslashes; for example a'b becomes 'a\'b'.
std::string quoteConninfoValue(const std::string& v)
{
    std::string out = "'";
    for (char c : v) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// The administrator's connection string with one keyword replaced.
std::string withKeyword(const std::string& conninfo, const std::string& key, const std::string& value)
{
    char* err = nullptr;
    // PQconninfoParse lists every keyword libpq knows, with val null where the string set none;
    // those are skipped so libpq's defaults still apply, and the replaced key is skipped and
    // appended last.
    PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
    if (!opts) {
        std::string msg = err ? err : "invalid connection string";
        PQfreemem(err);
        throw std::runtime_error(msg);
    }
    std::string out;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (key == o->keyword || !o->val)
            continue;
        out += std::string(o->keyword) + "=" + quoteConninfoValue(o->val) + " ";
    }
    PQconninfoFree(opts);
    return out + key + "=" + quoteConninfoValue(value);
}

std::string keywordOf(const std::string& conninfo, const std::string& key)
{
    // No error buffer is asked for; a string that does not parse gives no options, so the loop
    // never runs and the result is empty, the same as an unset keyword.
    PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), nullptr);
    std::string out;
    for (PQconninfoOption* o = opts; o && o->keyword; ++o)
        if (key == o->keyword && o->val)
            out = o->val;
    PQconninfoFree(opts);
    return out;
}

// Every character that is not a letter or digit becomes '_', and the result is cut to 40
// characters so the database name stays short; for example "Diag-Com" becomes "diag_com".
std::string lowerSuiteName(const std::string& suite)
{
    std::string out;
    for (char c : suite)
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    return out.substr(0, 40);
}

} // namespace

std::optional<std::string> PgResult::at(int row, int col) const
{
    // An index past the result throws out_of_range instead of reaching libpq.
    if (row >= rows() || col >= columns())
        throw std::out_of_range("no cell " + std::to_string(row) + "," + std::to_string(col));
    if (PQgetisnull(res_.get(), row, col))
        return std::nullopt;
    return std::string(PQgetvalue(res_.get(), row, col));
}

std::vector<std::string> PgResult::column(int col) const
{
    std::vector<std::string> out;
    // Null cells come back as empty strings, because text maps nullopt to "".
    for (int r = 0; r < rows(); ++r)
        out.push_back(text(r, col));
    return out;
}

PgConnection::PgConnection(const std::string& conninfo)
    : conn_(PQconnectdb(conninfo.c_str()), &PQfinish)
{
    if (PQstatus(conn_.get()) != CONNECTION_OK)
        throw std::runtime_error(trimmed(PQerrorMessage(conn_.get())));
    // A notice processor that does nothing keeps server notices out of the test output.
    PQsetNoticeProcessor(conn_.get(), [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() = default;

PgResult PgConnection::exec(const std::string& sql) const
{
    return exec(sql, {});
}

PgResult PgConnection::exec(const std::string& sql, const std::vector<std::optional<std::string>>& params) const
{
    std::vector<const char*> values;
    // A nullopt becomes a null pointer, which libpq sends as SQL NULL.
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    // Without parameters, PQexec is used, which also accepts several statements in one string;
    // with parameters, PQexecParams is used, with text values and the types left to the server.
    PGresult* r = params.empty()
        ? PQexec(conn_.get(), sql.c_str())
        : PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                       nullptr, nullptr, 0);
    // The result is wrapped before its status is checked, so it is cleared even when the error is
    // thrown.
    PgResult result(r);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(trimmed(PQresultErrorMessage(r)));
    return result;
}

std::optional<std::string> PgConnection::value(const std::string& sql,
                                               const std::vector<std::optional<std::string>>& params) const
{
    PgResult r = exec(sql, params);
    // An empty result gives nullopt, the same as a null first cell.
    if (r.rows() == 0)
        return std::nullopt;
    return r.at(0, 0);
}

std::string adminConninfo()
{
    // A non-empty variable wins on every call; only the script's output is cached, once per
    // process, in the static below.
    if (const char* env = std::getenv("TALVO_TEST_ADMIN_CONNINFO"); env && *env)
        return env;
    static const std::string local = [] {
        const std::string cmd = std::string("bash '") + TALVO_SOURCE_DIR + "/scripts/db.sh' admin-conninfo";
        std::array<char, 512> buf{};
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            throw std::runtime_error("cannot run " + cmd);
        while (fgets(buf.data(), buf.size(), p))
            out += buf.data();
        // A non-zero exit of the script is reported as a cluster that has not been set up.
        if (pclose(p) != 0)
            throw std::runtime_error("the local cluster is not set up: run scripts/db.sh start");
        return trimmed(out);
    }();
    return local;
}

std::string demoPassword()
{
    const char* env = std::getenv("TALVO_DEMO_PASSWORD");
    return env && *env ? env : "demo";
}

PlantDatabase::PlantDatabase(const std::string& suite)
    : name_("t_" + lowerSuiteName(suite) + "_" + std::to_string(getpid()))
{
    PgConnection admin(adminConninfo());
    // A database with the same name, left by an earlier run, is dropped first; FORCE ends any
    // sessions still connected to it.
    admin.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    admin.exec("CREATE DATABASE " + name_ + " TEMPLATE talvo_template");
    // Database-level settings are not copied from a template.
    PgConnection(conninfo()).exec("SELECT talvo_compat.ajusta_banco()");
}

PlantDatabase::~PlantDatabase()
{
    // A destructor must not throw, so a failed drop is only reported on stderr.
    try {
        PgConnection(adminConninfo()).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "could not drop %s: %s\n", name_.c_str(), e.what());
    }
}

std::string PlantDatabase::conninfo() const
{
    // Only dbname changes: the administrator's user, host, port and password are kept.
    return withKeyword(adminConninfo(), "dbname", name_);
}

std::string PlantDatabase::tcpConninfo(const std::string& user, const std::string& password) const
{
    // A socket folder is no TCP host: the local cluster listens on 127.0.0.1.
    std::string host = keywordOf(adminConninfo(), "host");
    if (host.empty() || host.front() == '/')
        host = "127.0.0.1";
    const std::string port = keywordOf(adminConninfo(), "port");
    return "host=" + quoteConninfoValue(host) + " port=" + quoteConninfoValue(port.empty() ? "5432" : port) +
           " dbname=" + quoteConninfoValue(name_) + " user=" + quoteConninfoValue(user) +
           " password=" + quoteConninfoValue(password);
}

} // namespace talvo::test
