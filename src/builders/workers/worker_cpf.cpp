#include "builders/workers/worker_cpf.h"

#include "builders/conversions.h"
#include "builders/workers/worker_query.h"

namespace builders {

std::string workerRecordName(std::string_view workerCode) {
    return "Funcionário " + std::string(workerCode);
}

std::string workerCpf(std::string_view cic, std::string_view workerCode) {
    return cpfDigits(cic, workerRecordName(workerCode), "CPF (FP_CIC)");
}

std::string lookUpWorkerCpf(payroll::PayrollSession& session, const BuildContext& context,
                            const std::string& workerCode) {
    const auto worker =
        workerQuery(session, context, workerCode, "SELECT FP_CIC FROM FOLFUNCI", "FP_COD", "FP_EMP")
            .first();
    return worker ? workerCpf(worker->text("FP_CIC"), workerCode) : std::string();
}

}  // namespace builders
