#include "builders/workers/worker_cpf.h"

#include "builders/conversions.h"
#include "payroll/records.h"

namespace builders {

std::string workerRecordName(std::string_view workerCode) {
    return "Funcionário " + std::string(workerCode);
}

std::string workerCpf(std::string_view cic, std::string_view workerCode) {
    return cpfDigits(cic, workerRecordName(workerCode), "CPF (FP_CIC)");
}

std::string lookUpWorkerCpf(payroll::PayrollSession& session, const BuildContext& context,
                            const std::string& workerCode) {
    std::string sql = "SELECT FP_CIC FROM FOLFUNCI WHERE FP_COD = :code";
    if (!context.consolidated()) sql += " AND FP_EMP = :company";
    payroll::Query query(session, sql);
    query.bind(workerCode);
    if (!context.consolidated()) query.bind(context.companyCode);
    const auto worker = query.first();
    return worker ? workerCpf(worker->text("FP_CIC"), workerCode) : std::string();
}

}  // namespace builders
