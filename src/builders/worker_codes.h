#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "payroll/records.h"

namespace builders {

// The payroll's codes of a worker and the eSocial codes they stand for, shared by the worker
// and the lawsuit events. The admission sends its defaults for codes outside a table; the change
// of registration data sends none.

// The worker of that code (FP_COD) as the clerk's messages name it: "Funcionário 000123".
std::string workerRecordName(std::string_view workerCode);

// cpfTrab of a worker from FP_CIC, masked or not; refused when it has not 11 digits.
std::string workerCpf(std::string_view cic, std::string_view workerCode);

// The eSocial code of a whole-number column of the worker (a record with FP_COD) through one of
// the tables below; a value outside the table refuses the worker, naming the field
// ("raça/cor (FP_COR)").
template <typename Code>
Code codeOrRefusal(const payroll::Record& worker, std::string_view column, std::string_view field,
                   std::optional<Code> (*table)(std::int64_t)) {
    const std::string value = worker.text(column);
    const auto code = table(zeroPrefixedInteger(value));
    if (!code) refuseUncodedValue(workerRecordName(worker.text("FP_COD")), field, value);
    return *code;
}

// racaCor of FP_COR 0 to 5.
std::optional<std::int64_t> raceCode(std::int64_t payrollCode);
inline constexpr std::int64_t defaultRaceCode = 5;

// estCiv of FP_C17 0, 1, 3, 4 and 5; 2 (and anything else) has none.
std::optional<std::int64_t> maritalStatusCode(std::int64_t payrollCode);
inline constexpr std::int64_t defaultMaritalStatusCode = 1;

// grauInstr "01" to "12" of FP_C15 0 to 11.
std::optional<std::string> educationCode(std::int64_t payrollCode);
inline constexpr std::string_view defaultEducationCode = "01";

// tpDep of the kinship D_PAR; "01" for a kinship the table lacks.
std::string dependantTypeCode(std::int64_t kinship);
// tpDep of the kinship D_PAR; none for a kinship the table lacks.
std::optional<std::string> listedDependantTypeCode(std::int64_t kinship);

// The infoDeficiencia flag of FP_DEFICIENCIA "1" to "6".
std::optional<std::string_view> deficiencyFlag(std::string_view payrollCode);
// The six flags, in the order the layouts list them.
inline constexpr std::string_view deficiencyFlags[] = {"defFisica", "defVisual",      "defAuditiva",
                                                       "defMental", "defIntelectual", "reabReadap"};

// undSalFixo of FP_C11 0 to 2.
std::optional<std::int64_t> salaryUnitCode(std::int64_t payrollCode);
// undSalFixo of a record with the worker's FP_C11 and FP_COD; a unit outside the table refuses
// the worker.
std::int64_t salaryUnit(const payroll::Record& worker);

// tpRegJor of the job's F_REGIME 0 to 3.
std::optional<std::int64_t> workingTimeRegimeCode(std::int64_t payrollCode);

}  // namespace builders
