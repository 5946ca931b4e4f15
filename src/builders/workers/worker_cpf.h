#pragma once

#include <string>

#include "payroll/payroll_session.h"

namespace builders {

// cpfTrab of the worker of that company and code: the company is the one of the row the event
// comes from, since one worker code can exist in two companies. A worker missing from FOLFUNCI
// gives an empty CPF, which the document's validation then reports.
std::string lookUpWorkerCpf(payroll::PayrollSession& session, const std::string& companyCode,
                            const std::string& workerCode);

}  // namespace builders
