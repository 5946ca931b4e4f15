#include "builders/workers/worker_cpf.h"

#include "builders/worker_codes.h"
#include "builders/workers/worker_query.h"

namespace builders {

std::string lookUpWorkerCpf(payroll::PayrollSession& session, const BuildContext& context,
                            const std::string& workerCode) {
    const auto worker =
        workerQuery(session, context, workerCode, "SELECT FP_CIC FROM FOLFUNCI", "FP_COD", "FP_EMP")
            .first();
    return worker ? workerCpf(worker->text("FP_CIC"), workerCode) : std::string();
}

}  // namespace builders
