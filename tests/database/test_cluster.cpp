// The server as terminals meet it: password logins over TCP, a clock in the
// plant's local time, and test databases that do not see each other.

#include "PgTest.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

namespace talvo::test {
namespace {

class PlantServer : public PlantTest {
protected:
    static void SetUpTestSuite()
    {
        PlantTest::SetUpTestSuite();
        // The process id in the role name keeps concurrent test runs on one server from sharing a
        // login.
        role_ = "T_LOGIN_" + std::to_string(getpid());
        PgConnection admin(adminConninfo());
        // Dropped first so a role left by an interrupted run does not make CREATE ROLE fail.
        admin.exec("DROP ROLE IF EXISTS \"" + role_ + "\"");
        // The quoted name keeps its mixed case; the role gets its other rights through membership
        // in talvo_user.
        admin.exec("CREATE ROLE \"" + role_ + "\" LOGIN PASSWORD 'senha certa' IN ROLE talvo_user");
    }
    static void TearDownTestSuite()
    {
        PgConnection(adminConninfo()).exec("DROP ROLE IF EXISTS \"" + role_ + "\"");
        PlantTest::TearDownTestSuite();
    }
    static std::string role_;
};
std::string PlantServer::role_;

TEST_F(PlantServer, TcpLoginsNeedTheRightPassword)
{
    PgConnection ok(plant().tcpConninfo(role_, "senha certa"));
    EXPECT_EQ(ok.value("SELECT session_user"), role_);
    // The user's name keeps its case, as the plant's user names are written.
    EXPECT_EQ(ok.value("SELECT USERNAME FROM ALL_USERS WHERE USERNAME = $1", {role_}), role_);

    struct Refusal {
        const char* password;
        const char* reason;
    };
    // Wrong password, the right one in another case (passwords are case sensitive) and none at all
    // must each be refused with the given server message.
    for (const Refusal r : {Refusal{"senha errada", "password authentication failed"},
                            Refusal{"SENHA CERTA", "password authentication failed"},
                            Refusal{"", "no password supplied"}}) {
        try {
            PgConnection refused(plant().tcpConninfo(role_, r.password));
            // Reached only if the connection succeeded.
            ADD_FAILURE() << "logged in with password '" << r.password << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos) << e.what();
        }
    }
    // The stored verifier's prefix shows the password is kept as a SCRAM-SHA-256 hash.
    EXPECT_EQ(db().value("SELECT left(rolpassword, 14) FROM pg_authid WHERE rolname = $1", {role_}), "SCRAM-SHA-256$");
}

TEST_F(PlantServer, ServerClockReadsTheTerminalsLocalTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    // Local wall time with no zone, compared with the server's zoneless localtimestamp; up to 120
    // seconds apart passes.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    // Seconds between the server's local clock and this machine's local clock.
    const auto drift = db().value("SELECT abs(extract(epoch FROM localtimestamp(0) - $1::timestamp))", {std::string(buf)});
    ASSERT_TRUE(drift);
    EXPECT_LT(std::stod(*drift), 120.0) << "server local time differs from the terminal's: " << buf;
}

TEST_F(PlantServer, EachSuiteHasItsOwnDatabase)
{
    // The row goes only into this suite's database; the other database must not see it, yet has
    // the same search_path.
    db().exec("INSERT INTO talvo_pcp.processo (id_processo, descricao) VALUES (9701, 'Só deste teste')");
    PlantDatabase other("another_suite");
    EXPECT_NE(other.name(), plant().name());
    PgConnection c(other.conninfo());
    EXPECT_EQ(c.value("SELECT count(*) FROM talvo_pcp.processo WHERE id_processo = 9701"), "0");
    EXPECT_EQ(c.value("SHOW search_path"), db().value("SHOW search_path"));
}

} // namespace
} // namespace talvo::test
