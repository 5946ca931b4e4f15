/*
 * Turns payroll codes of a worker into eSocial codes through fixed tables searched by one helper,
 * except education, which is computed, and deficiency, which pairs two arrays by position. A code
 * without a counterpart comes back as an empty optional, so the caller decides between a default,
 * an omitted field and a refusal. Two functions settle that here: dependantTypeCode falls back to
 * a type, and salaryUnit refuses the worker.
 */
#include "builders/worker_codes.h"

#include <algorithm>
#include <array>

namespace builders {

namespace {

template <typename Code>
struct CodePair {
    std::int64_t payroll;
    Code esocial;
};

// A linear search, so rows may stand in any order; if a payroll code were repeated, the first row
// would win.
template <typename Code, std::size_t size>
std::optional<Code> lookUp(const std::array<CodePair<Code>, size>& table, std::int64_t payroll) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const auto& pair) { return pair.payroll == payroll; });
    if (found == table.end()) return std::nullopt;
    return found->esocial;
}

using Pair = CodePair<std::int64_t>;
// Not an identity mapping: payroll 3 and 4 swap into 4 and 3, and 0 becomes 5.
constexpr std::array races{Pair{0, 5}, Pair{1, 1}, Pair{2, 2}, Pair{3, 4}, Pair{4, 3}, Pair{5, 6}};
constexpr std::array maritalStatuses{Pair{0, 1}, Pair{1, 2}, Pair{3, 3}, Pair{4, 4}, Pair{5, 5}};
constexpr std::array salaryUnits{Pair{0, 1}, Pair{1, 2}, Pair{2, 5}};
constexpr std::array workingTimeRegimes{Pair{0, 1}, Pair{1, 2}, Pair{2, 3}, Pair{3, 4}};

using TextPair = CodePair<std::string_view>;
// Several kinships share a type (2, 3 and 4 all give "09"), so a type cannot be turned back into
// its kinship.
constexpr std::array dependantTypes{
    TextPair{0, "01"}, TextPair{1, "03"}, TextPair{11, "03"}, TextPair{2, "09"}, TextPair{3, "09"},
    TextPair{4, "09"}, TextPair{6, "06"}, TextPair{10, "06"}, TextPair{7, "02"}, TextPair{5, "99"},
    TextPair{8, "99"}, TextPair{9, "99"}, TextPair{12, "99"},
};
constexpr std::string_view otherDependantType = "01";

constexpr std::int64_t lastEducationCode = 11;

}  // namespace

std::string workerRecordName(std::string_view workerCode) {
    return "Funcionário " + std::string(workerCode);
}

std::string workerCpf(std::string_view cic, std::string_view workerCode) {
    return cpfDigits(cic, workerRecordName(workerCode), "CPF (FP_CIC)");
}

std::optional<std::int64_t> raceCode(std::int64_t payrollCode) {
    return lookUp(races, payrollCode);
}

std::optional<std::int64_t> maritalStatusCode(std::int64_t payrollCode) {
    return lookUp(maritalStatuses, payrollCode);
}

// The range is checked before the shift by one; the zero pads to two digits, so 8 gives "09" and 9
// gives "10".
std::optional<std::string> educationCode(std::int64_t payrollCode) {
    if (payrollCode < 0 || payrollCode > lastEducationCode) return std::nullopt;
    const std::int64_t code = payrollCode + 1;
    return (code < 10 ? "0" : "") + std::to_string(code);
}

// Kinship 0 and an unlisted one such as 13 both give "01"; a caller that must tell them apart
// needs listedDependantTypeCode.
std::string dependantTypeCode(std::int64_t kinship) {
    return std::string(lookUp(dependantTypes, kinship).value_or(otherDependantType));
}

std::optional<std::string> listedDependantTypeCode(std::int64_t kinship) {
    const auto code = lookUp(dependantTypes, kinship);
    if (!code) return std::nullopt;
    return std::string(*code);
}

std::optional<std::string_view> deficiencyFlag(std::string_view payrollCode) {
    constexpr std::array<std::string_view, 6> codes{"1", "2", "3", "4", "5", "6"};
    // Paired by index with codes, so both arrays must change together; this order differs from
    // deficiencyFlags, where defVisual precedes defAuditiva. The match is on exact text: "01"
    // finds no flag.
    constexpr std::array<std::string_view, 6> flags{"defFisica", "defAuditiva",    "defVisual",
                                                    "defMental", "defIntelectual", "reabReadap"};
    const auto found = std::find(codes.begin(), codes.end(), payrollCode);
    if (found == codes.end()) return std::nullopt;
    return flags[static_cast<std::size_t>(found - codes.begin())];
}

std::optional<std::int64_t> salaryUnitCode(std::int64_t payrollCode) {
    return lookUp(salaryUnits, payrollCode);
}

std::int64_t salaryUnit(const payroll::Record& worker) {
    return codeOrRefusal(worker, "FP_C11", "unidade do salário (FP_C11)", salaryUnitCode);
}

std::optional<std::int64_t> workingTimeRegimeCode(std::int64_t payrollCode) {
    return lookUp(workingTimeRegimes, payrollCode);
}

}  // namespace builders
