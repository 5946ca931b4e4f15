#pragma once

#include <string>
#include <vector>

#include "payroll/connection_strings.h"
#include "payroll/payroll_session.h"
#include "payroll/provider.h"

namespace test_support {

// The database servers the database tests run against.
enum class Backend { SQLite, PostgreSQL, PostgreSQLOverOdbc };

const std::vector<Backend>& allBackends();
std::string backendName(Backend backend);

// Whether the backend can be reached here. The PostgreSQL server is named by ESOCIAL_TEST_PG
// (a libpq connection string of a login that may create databases), as scripts/test sets it.
bool backendAvailable(Backend backend);

// Skips the current test when its backend is missing, except under CI, where every backend
// must be there and a missing one fails the test.
#define REQUIRE_BACKEND(backend)                                                            \
    do {                                                                                    \
        if (!::test_support::backendAvailable(backend)) {                                   \
            if (::test_support::runningUnderCi()) {                                         \
                FAIL() << ::test_support::backendName(backend) << " is required under CI"; \
            }                                                                               \
            GTEST_SKIP() << ::test_support::backendName(backend) << " not available";       \
        }                                                                                   \
    } while (false)

bool runningUnderCi();

// A fresh, empty database of its own for one test, dropped when the test ends. PostgreSQL
// reached over ODBC goes through the "SQL Server" provider with the PostgreSQL ODBC driver.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return backend_; }
    const payroll::ConnectionParameters& connection() const { return connection_; }
    const payroll::OdbcProviderSettings& odbc() const { return odbc_; }
    payroll::PayrollSession connect() const;

    // The eight start arguments that reach this database for the given company.
    std::vector<std::string> startArguments(const std::string& companyCode) const;

private:
    Backend backend_;
    payroll::ConnectionParameters connection_;
    payroll::OdbcProviderSettings odbc_;
};

}  // namespace test_support
