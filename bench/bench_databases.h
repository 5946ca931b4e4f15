#pragma once

#include "payroll/payroll_session.h"

namespace bench {

// The demonstration payroll of a large company, generated once per size and kept for later
// runs: SQLite in a file beside the benchmark; PostgreSQL in the database
// esocial_bench_<workers> of the server that ESOCIAL_BENCH_PG names (a libpq connection string
// of a login that may create databases).
payroll::PayrollSession& sqlitePayroll(int workers);
bool postgresConfigured();
payroll::PayrollSession& postgresPayroll(int workers);

}  // namespace bench
