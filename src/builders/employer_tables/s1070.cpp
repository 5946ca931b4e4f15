#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Suspension reasons (E_EXI) sent as they are; any other value, empty included, is sent as the
// process type's own reason (for a judicial process "02", the judicial deposit).
constexpr std::array<std::string_view, 14> suspensionReasons{
    "01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"};

// Process types (tpProc) of the S-1.x layouts.
constexpr std::int64_t administrative = 1;
constexpr std::int64_t judicial = 2;
constexpr std::int64_t fapContest = 4;
// The subject matter whose processes carry the court data and the suspensions in the S-1.x
// layouts: taxes (with or without FGTS). The others (FGTS only) carry neither.
constexpr std::int64_t taxMatter = 1;

// The suspension reasons each process type takes in the S-1.x layouts, and the reason an unlisted
// value stands for: the full deposit, administrative or judicial, and the FAP contest itself.
struct TypeSuspensions {
    std::int64_t type;
    std::vector<std::string_view> accepted;
    std::string_view unlisted;
};
const std::array<TypeSuspensions, 3> suspensionsByType{{
    {administrative, {"03", "14", "92"}, "03"},
    {judicial, {"01", "02", "04", "05", "08", "09", "10", "11", "12", "13", "90", "92"}, "02"},
    {fapContest, {"14"}, "14"},
}};
constexpr std::string_view judicialDeposit = "02";

// Digits of the process number (E_NUM) each type has in the S-1.x layouts.
struct NumberSize {
    std::int64_t type;
    std::vector<std::size_t> digits;
};
const std::array<NumberSize, 3> numberSizes{{
    {administrative, {17, 21}},
    {judicial, {20}},
    {fapContest, {16}},
}};

bool isListed(std::string_view code) {
    return std::find(suspensionReasons.begin(), suspensionReasons.end(), code) !=
           suspensionReasons.end();
}

// A coded column of a process: the eSocial code of its payroll value, among the codes the layout
// accepts. Anything else refuses the process.
struct CodeTable {
    std::string_view field;
    std::int64_t last;                           // payroll values 1 to last, sent as they are...
    bool lastIsOther;                            // ...but for "other", sent as 99
    std::vector<std::int64_t> acceptedByLayout;  // the S-1.x layouts narrowed some lists
};

const CodeTable processTypes{"tipo do processo (E_TIP)", 4, false, {1, 2, 4}};
const CodeTable authorships{"autoria (E_AUD)", 2, false, {1, 2}};
const CodeTable subjectMatters{"matéria (E_MAT)", 9, true, {1, 7}};

std::int64_t esocialCode(const CodeTable& table, std::int64_t value) {
    return table.lastIsOther && value == table.last ? 99 : value;
}

std::int64_t coded(const CodeTable& table, std::string_view value, std::string_view record,
                   esocial::TVersaoeSocial version) {
    std::int64_t number = 0;
    try {
        number = zeroPrefixedInteger(value);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(record, table.field, value);
    }
    const std::int64_t code = esocialCode(table, number);
    const auto& accepted = table.acceptedByLayout;
    const bool outsideLayout = esocial::isSLayout(version) &&
                               std::find(accepted.begin(), accepted.end(), code) == accepted.end();
    if (number < 1 || number > table.last || outsideLayout) {
        refuseUncodedValue(record, table.field, value);
    }
    return code;
}

// The process number as the layouts take it: its digits, whatever the mask, as many as the type
// has in the S-1.x layouts.
std::string processNumber(const payroll::Record& row, std::int64_t type, const std::string& record,
                          esocial::TVersaoeSocial version) {
    const std::string& value = row.text("E_NUM");
    std::string digits;
    std::copy_if(value.begin(), value.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digits.empty()) refuseMissingValue(record, "número do processo (E_NUM)");
    if (!esocial::isSLayout(version)) return digits;
    for (const NumberSize& size : numberSizes) {
        if (size.type != type) continue;
        if (std::find(size.digits.begin(), size.digits.end(), digits.size()) != size.digits.end())
            return digits;
        std::string counts;
        for (const std::size_t count : size.digits)
            counts += (counts.empty() ? "" : " ou ") + std::to_string(count);
        throw BuildRefused(record + ": o número do processo (E_NUM) \"" + value + "\" não tem " +
                           counts + " dígitos.");
    }
    return digits;
}

// A text column the group requires.
std::string required(const payroll::Record& row, std::string_view column, std::string_view field,
                     const std::string& record) {
    const std::string value = trimmed(row.text(column));
    if (value.empty()) refuseMissingValue(record, field);
    return value;
}

// The court of a judicial process: state, municipality and court of the federal justice.
esocial::ValueGroup court(const payroll::Record& row, const std::string& record) {
    const std::string municipality = required(row, "E_MUN", "município da vara (E_MUN)", record);
    std::int64_t code = 0;
    try {
        code = wholeNumber(municipality);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(record, "município da vara (E_MUN)", row.text("E_MUN"));
    }
    esocial::ValueGroup group;
    group.set("ufVara", required(row, "E_UF", "UF da vara (E_UF)", record))
        .set("codMunic", code)
        .set("idVara", required(row, "E_IDV", "identificação da vara (E_IDV)", record));
    return group;
}

// indSusp of E_EXI. The 2.x layouts take the listed reasons as they are and "02" for the rest;
// the S-1.x layouts take each type's own reasons, an unlisted value standing for the type's
// reason, and check the deposit against the reason.
std::string suspensionReason(const payroll::Record& row, std::int64_t type,
                             const std::string& record, esocial::TVersaoeSocial version) {
    const std::string& value = row.text("E_EXI");
    if (!esocial::isSLayout(version)) return std::string(isListed(value) ? value : judicialDeposit);
    const auto rules =
        std::find_if(suspensionsByType.begin(), suspensionsByType.end(),
                     [&](const TypeSuspensions& byType) { return byType.type == type; });
    const std::string reason(isListed(value) ? std::string_view(value) : rules->unlisted);
    if (std::find(rules->accepted.begin(), rules->accepted.end(), reason) == rules->accepted.end())
        refuseUncodedValue(record, "motivo da suspensão (E_EXI)", value);
    // A full deposit, administrative or judicial, is a deposit; a final decision ends it.
    const bool deposit = isYes(row.text("E_IND"));
    const bool needsDeposit = reason == "02" || reason == "03";
    const bool excludesDeposit = reason == "90";
    if ((needsDeposit && !deposit) || (excludesDeposit && deposit)) {
        throw BuildRefused(record + ": a suspensão " + reason +
                           " exige o depósito do montante integral (E_IND) \"" +
                           flagText(needsDeposit) + "\", e o processo tem \"" + row.text("E_IND") +
                           "\".");
    }
    return reason;
}

esocial::ValueGroup suspension(const payroll::Record& row, std::int64_t type,
                               const std::string& record, esocial::TVersaoeSocial version) {
    const std::string date = required(row, "E_DAT", "data da decisão (E_DAT)", record);
    esocial::ValueGroup item;
    item.set("codSusp", required(row, "E_SUS", "código da suspensão (E_SUS)", record))
        .set("indSusp", suspensionReason(row, type, record, version))
        .set("dtDecisao", dateOfColumn(date))
        .set("indDeposito", yesNo(row.text("E_IND")));
    return item;
}

esocial::ValueGroup processOperation(const payroll::Record& row, esocial::TVersaoeSocial version) {
    const std::string record = "Processo " + row.text("P_NUM");
    const std::int64_t type = coded(processTypes, row.text("E_TIP"), record, version);
    const std::int64_t matter = coded(subjectMatters, row.text("E_MAT"), record, version);
    const bool sLayout = esocial::isSLayout(version);

    esocial::ValueGroup operation;
    operation.group("ideProcesso")
        .set("tpProc", type)
        .set("nrProc", processNumber(row, type, record, version))
        .set("iniValid",
             withinEmployerValidity(required(row, "E_VAL", "início da validade (E_VAL)", record)));
    esocial::ValueGroup& dados = operation.group("dadosProc");
    // The authorship is of a lawsuit: a judicial process requires it, others send it if kept.
    if (type == judicial || !trimmed(row.text("E_AUD")).empty())
        dados.set("indAutoria", coded(authorships, row.text("E_AUD"), record, version));
    dados.set("indMatProc", matter);
    // Only a judicial process has a court; the S-1.x layouts take it, and the suspensions, only
    // for the tax matter.
    const bool taxes = !sLayout || matter == taxMatter;
    if (type == judicial && taxes) dados.group("dadosProcJud") = court(row, record);
    if (taxes) dados.add("infoSusp") = suspension(row, type, record, version);
    return operation;
}

}  // namespace

void MontarS1070(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto rows = payroll::Query(session,
                                     "SELECT P_NUM, E_TIP, E_NUM, E_VAL, E_AUD, E_MAT, E_UF, "
                                     "E_MUN, E_IDV, E_SUS, E_EXI, E_DAT, E_IND FROM FOLPROCE "
                                     "WHERE P_EMP = :company AND P_NUM = :process AND E_STA = 0")
                          .bind(context.companyCode)
                          .bind(context.recordKey)
                          .records();
    if (rows.empty()) throw BuildRefused("Nenhuma Processo encontrado.");

    // Every row is converted before any event is added, so a refused row leaves none behind.
    std::vector<esocial::ValueGroup> operations;
    for (const payroll::Record& row : rows)
        operations.push_back(processOperation(row, context.version));
    for (esocial::ValueGroup& operation : operations) {
        auto& event = eventos.Tabelas.S1070.Add();
        fillTableHeader(event, context);
        setOperationData(event, std::move(operation), "ideProcesso");
    }
}

}  // namespace builders
