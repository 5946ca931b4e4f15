#include "builders/workers/worker_records.h"

#include "builders/conversions.h"
#include "builders/worker_codes.h"

namespace builders {

namespace {

constexpr const char* workerColumns =
    "SELECT FP_EMP, FP_COD, FP_CIC, FP_PIS, FP_COMPLETO, FP_C16, FP_COR, FP_C17, FP_C15, "
    "FP_PAIS, FP_D13, FP_TLOG, FP_LOG, FP_BAI, FP_CEP, FP_END_MUN, FP_EST, FP_DEF, "
    "FP_DEFICIENCIA, FP_D11, FP_CAT, FP_FUN, FP_CBO, FP_SAT, FP_C11, FP_D_MENOR1, FP_D_CLAUSU, "
    "FP_C12, FP_C13, F_DE, F_REGIME, F_GR";
constexpr const char* workerTables =
    " FROM FOLFUNCI INNER JOIN FOLCONDI ON C_CO = FP_CON INNER JOIN FOLFUNCA ON F_CO = FP_FUN";
constexpr const char* workerFilter = " WHERE FP_COD = :worker AND C_AT <> 1";

std::optional<payroll::Record> firstWorker(payroll::PayrollSession& session,
                                           const BuildContext& context, std::string sql) {
    if (!context.consolidated()) sql += " AND FP_EMP = :company";
    payroll::Query query(session, std::move(sql));
    query.bind(context.recordKey);
    if (!context.consolidated()) query.bind(context.companyCode);
    return query.first();
}

}  // namespace

std::optional<payroll::Record> findWorker(payroll::PayrollSession& session,
                                          const BuildContext& context) {
    return firstWorker(session, context, std::string(workerColumns) + workerTables + workerFilter);
}

std::optional<payroll::Record> findWorkerWithSchedule(payroll::PayrollSession& session,
                                                      const BuildContext& context) {
    return firstWorker(session, context,
                       std::string(workerColumns) + ", H_ENT, H_IN1, H_IN2, H_SAI" + workerTables +
                           " INNER JOIN FOLHORAR ON H_COD = FP_C13" + workerFilter);
}

std::int64_t collectiveAgreementMonth(payroll::PayrollSession& session,
                                      const BuildContext& context) {
    const auto parameters =
        payroll::Query(session, "SELECT P_DTBASE FROM FOLPARAM WHERE P_EMP = :company")
            .bind(context.companyCode)
            .first();
    return parameters ? zeroPrefixedInteger(trimmed(parameters->text("P_DTBASE"))) : 0;
}

std::string categoryUnionCnpj(payroll::PayrollSession& session) {
    const auto categoryUnion =
        payroll::Query(session, "SELECT S_COD, S_CNPJ FROM FOLSINDI WHERE S_PRE = 'S'").first();
    if (!categoryUnion) return {};
    return cnpjDigits(categoryUnion->text("S_CNPJ"), "Sindicato " + categoryUnion->text("S_COD"),
                      "CNPJ (S_CNPJ)");
}

std::vector<Dependant> declaredDependants(payroll::PayrollSession& session,
                                          const payroll::Record& worker) {
    // The dependants of the worker's own company: one code can exist in two companies.
    payroll::Query query(
        session,
        "SELECT D_NOM, D_NAS, D_CPF, D_PAR, D_SEX, D_DIR, D_DSF, D_INCAPAZ FROM FOLDEPEN "
        "WHERE D_EMP = :company AND D_COD = :worker AND (D_DSF = 'S' OR D_DIR = 'S') "
        "ORDER BY D_EMP, D_COD, D_SEQ");
    query.bind(worker.text("FP_EMP")).bind(worker.text("FP_COD"));

    std::vector<Dependant> dependants;
    for (const payroll::Record& row : query.records()) {
        const std::string name = trimmed(row.text("D_NOM"));
        const std::string cpf = trimmed(row.text("D_CPF"));
        dependants.push_back(Dependant{
            .type = dependantTypeCode(zeroPrefixedInteger(row.text("D_PAR"))),
            .name = name,
            .birth = dateOfColumn(row.text("D_NAS")),
            .cpf = cpf.empty() ? cpf
                               : cpfDigits(cpf, workerRecordName(worker.text("FP_COD")),
                                           "CPF do dependente " + name + " (D_CPF)"),
            .incomeTax = isYes(row.text("D_DIR")),
            .familyAllowance = isYes(row.text("D_DSF")),
            .unableToWork = isYes(row.text("D_INCAPAZ")),
            .male = isMale(row.text("D_SEX")),
        });
    }
    return dependants;
}

void fillAddressWithoutNumber(esocial::ValueGroup& brasil, const payroll::Record& worker) {
    brasil.set("tpLograd", trimmed(worker.text("FP_TLOG")))
        .set("dscLograd", trimmed(worker.text("FP_LOG")))
        .set("bairro", trimmed(worker.text("FP_BAI")))
        .set("cep", cepDigits(worker.text("FP_CEP"), workerRecordName(worker.text("FP_COD")),
                              "CEP (FP_CEP)"))
        .set("codMunic", zeroPrefixedInteger(trimmed(worker.text("FP_END_MUN"))))
        .set("uf", trimmed(worker.text("FP_EST")));
}

void fillDeficiency(esocial::ValueGroup& parent, const payroll::Record& worker,
                    std::string_view quota) {
    if (!isYes(worker.text("FP_DEF"))) return;
    const auto flag = deficiencyFlag(worker.text("FP_DEFICIENCIA"));
    if (!flag) return;
    esocial::ValueGroup& deficiency = parent.group("infoDeficiencia");
    for (const std::string_view name : deficiencyFlags) {
        deficiency.set(name, name == *flag ? "S" : "N");
    }
    deficiency.set("infoCota", std::string(quota));
}

bool isApprentice(const payroll::Record& worker) { return worker.text("FP_CAT") == "103"; }

std::string sexCode(bool male) { return male ? "M" : "F"; }

bool isMale(const std::string& payrollSex) { return zeroPrefixedInteger(payrollSex) == 0; }

}  // namespace builders
