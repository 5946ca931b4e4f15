#pragma once

#include <functional>
#include <string>

#include "payroll/payroll_session.h"

namespace soci {
class session;
}

namespace bench {

// Fills a new, empty payroll schema with a benchmark's rows.
using DatabaseFill = std::function<void(soci::session&)>;

// A payroll database of a benchmark's own, created and filled once and kept for later runs:
// SQLite in the file <name>.db beside the benchmark; PostgreSQL in the database <name> of the
// server that ESOCIAL_BENCH_PG names (a libpq connection string of a login that may create
// databases). The name is a plain identifier.
payroll::PayrollSession& sqliteDatabase(const std::string& name, const DatabaseFill& fill);
bool postgresConfigured();
payroll::PayrollSession& postgresDatabase(const std::string& name, const DatabaseFill& fill);

// The demonstration payroll of a large company, in the databases above (bench-payroll-<workers>
// and esocial_bench_<workers>).
payroll::PayrollSession& sqlitePayroll(int workers);
payroll::PayrollSession& postgresPayroll(int workers);

}  // namespace bench
