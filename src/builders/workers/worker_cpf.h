#pragma once

#include <string>
#include <string_view>

#include "builders/build_context.h"
#include "payroll/payroll_session.h"

namespace builders {

// The worker as the clerk's messages name it: "Funcionário 000123".
std::string workerRecordName(std::string_view workerCode);

// cpfTrab of a worker from FP_CIC, masked or not; refused when it has not 11 digits.
std::string workerCpf(std::string_view cic, std::string_view workerCode);

// cpfTrab of the worker of that code (of the context's company unless consolidated). A worker
// missing from FOLFUNCI gives an empty CPF, which the document's validation then reports.
std::string lookUpWorkerCpf(payroll::PayrollSession& session, const BuildContext& context,
                            const std::string& workerCode);

}  // namespace builders
