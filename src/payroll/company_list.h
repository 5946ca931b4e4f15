#pragma once

#include <string>
#include <vector>

namespace payroll {

class PayrollSession;

struct Company {
    std::string code;  // E_CO, 3 characters
    std::string name;  // E_NO
};

// Every company of CTBEMPR2, ordered by code.
std::vector<Company> readCompanies(PayrollSession& session);

}  // namespace payroll
