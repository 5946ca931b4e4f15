/*
 * Reads a worker's CPF column from FOLFUNCI by company and code and converts it through workerCpf.
 */
#include "builders/workers/worker_cpf.h"

#include "builders/worker_codes.h"
#include "payroll/records.h"

namespace builders {

std::string lookUpWorkerCpf(payroll::PayrollSession& session, const std::string& companyCode,
                            const std::string& workerCode) {
    // The values are bound in the order of the placeholders: company, then worker code.
    const auto worker =
        payroll::Query(session,
                       "SELECT FP_CIC FROM FOLFUNCI WHERE FP_EMP = :company AND FP_COD = :code")
            .bind(companyCode)
            .bind(workerCode)
            .first();
    return worker ? workerCpf(worker->text("FP_CIC"), workerCode) : std::string();
}

}  // namespace builders
