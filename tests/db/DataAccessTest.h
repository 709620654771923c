#pragma once
// Fixture of the data-access tests: the shared connection "Data_Base"
// adopting a handle of the suite's plant database, as the host hands it over.

#include "Connection.h"
#include "PgTest.h"
#include "QtPrint.h"

namespace talvo::test {

class DataAccessTest : public PlantTest {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<PgConnection>(plant().conninfo());
        shared_ = std::make_unique<Connection>();
        shared_->adopt(host_->handle());
    }
    void TearDown() override
    {
        shared_.reset();
        host_.reset();
    }
    // The host's own handle, which the shared connection adopted.
    PgConnection& host() { return *host_; }
    Connection& shared() { return *shared_; }

private:
    std::unique_ptr<PgConnection> host_;
    std::unique_ptr<Connection> shared_;
};

} // namespace talvo::test
