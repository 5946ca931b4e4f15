#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace soci {
class session;
}

namespace payroll {

struct DemoPayrollOptions {
    std::uint32_t seed = 1;
    int workers = 60;  // at least 20
};

struct DemoPayrollSummary {
    std::map<std::string, std::size_t, std::less<>> rowsPerTable;

    std::size_t rows(std::string_view table) const;
    std::size_t totalRows() const;
};

// Fills an empty payroll schema with a realistic payroll: three companies (a head office and two
// branches), their parameters, rubrics, roles, workers with dependants, three monthly payrolls
// and the 13th salary, and the events of the year, some still pending and some already sent.
// The same seed and size always give the same rows. Runs in one transaction.
DemoPayrollSummary generateDemoPayroll(soci::session& sql, const DemoPayrollOptions& options);

}  // namespace payroll
