#pragma once
// Fixture base for database test suites: one plant database per suite.

#include "PlantDb.h"

#include <gtest/gtest.h>

namespace talvo::test {

class PlantTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static PlantDatabase& plant() { return *plant_; }
    static PgConnection& db() { return *conn_; }
    // A fresh copy of the plant for the running test, for tables of cases
    // that each change the plant (the cases of one table share a suite).
    static void plantaNova();

private:
    static std::unique_ptr<PlantDatabase> plant_;
    static std::unique_ptr<PgConnection> conn_;
};

} // namespace talvo::test
