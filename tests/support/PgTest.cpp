/*
 * Every test of a suite shares one plant database and one connection to it, both static;
 * plantaNova closes the connection and drops the database, then clones a new one.
 */
#include "PgTest.h"

namespace talvo::test {

std::unique_ptr<PlantDatabase> PlantTest::plant_;
std::unique_ptr<PgConnection> PlantTest::conn_;

void PlantTest::SetUpTestSuite()
{
    plant_ = std::make_unique<PlantDatabase>(::testing::UnitTest::GetInstance()->current_test_suite()->name());
    conn_ = std::make_unique<PgConnection>(plant_->conninfo());
}

void PlantTest::plantaNova()
{
    TearDownTestSuite();
    SetUpTestSuite();
}

void PlantTest::TearDownTestSuite()
{
    conn_.reset();
    plant_.reset();
}

} // namespace talvo::test
