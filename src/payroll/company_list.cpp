/*
 * Loads the companies with one query, one Company per row, converting names to UTF-8 by the
 * session's code page.
 */
#include "payroll/company_list.h"

#include "payroll/database_text.h"
#include "payroll/payroll_session.h"

namespace payroll {

std::vector<Company> readCompanies(PayrollSession& session) {
    std::vector<Company> companies;
    soci::rowset<soci::row> rows = session.sql().prepare
                                   << "SELECT E_CO, E_NO FROM CTBEMPR2 ORDER BY E_CO";
    for (const soci::row& row : rows) {
        // A null column becomes an empty string; the code is taken without conversion.
        companies.push_back({row.get<std::string>(0, ""),
                             databaseText(row.get<std::string>(1, ""), session.codePage())});
    }
    return companies;
}

}  // namespace payroll
