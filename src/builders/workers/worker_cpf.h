#pragma once

#include <string>

#include "builders/build_context.h"
#include "payroll/payroll_session.h"

namespace builders {

// cpfTrab of the worker of that code (of the context's company unless consolidated). A worker
// missing from FOLFUNCI gives an empty CPF, which the document's validation then reports.
std::string lookUpWorkerCpf(payroll::PayrollSession& session, const BuildContext& context,
                            const std::string& workerCode);

}  // namespace builders
