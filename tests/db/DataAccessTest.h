#pragma once
// Fixture of the data-access and screen tests: the shared connection
// "Data_Base" adopting a handle of the suite's plant database, as the host
// hands it over.

#include "Connection.h"
#include "PgTest.h"
#include "QtPrint.h"

#include <libpq-fe.h>

#include <chrono>
#include <string>
#include <thread>

namespace talvo::test {

class DataAccessTest : public PlantTest {
protected:
    void SetUp() override { conecta(plant().conninfo()); }
    // Logged in instead as the demo operator, over TCP, on a terminal that
    // owns the demo's first scale parameter row.
    void entraComoOperador(const char* terminal)
    {
        qputenv("ClientName", terminal);
        db().exec(std::string("UPDATE talvo_pcp.parametro_balanca SET estacao = '") + terminal +
                  "' WHERE id_parametro_balanca = 1");
        conecta(plant().tcpConninfo("OPERADOR", demoPassword()));
    }
    void TearDown() override
    {
        shared_.reset();
        host_.reset();
    }
    // Ends the server session of the host's handle, as a server restart or a
    // network cut does, and waits until the server has let it go.
    void derrubaSessao()
    {
        const std::string pid = std::to_string(PQbackendPID(host().handle()));
        db().exec("SELECT pg_terminate_backend(" + pid + ")");
        for (int i = 0; i < 500 && db().value("SELECT count(*) FROM pg_stat_activity WHERE pid = " + pid) != "0"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The host's own handle, which the shared connection adopted.
    PgConnection& host() { return *host_; }
    Connection& shared() { return *shared_; }

private:
    void conecta(const std::string& conninfo)
    {
        shared_.reset();
        host_ = std::make_unique<PgConnection>(conninfo);
        shared_ = std::make_unique<Connection>();
        shared_->adopt(host_->handle());
    }
    std::unique_ptr<PgConnection> host_;
    std::unique_ptr<Connection> shared_;
};

} // namespace talvo::test
