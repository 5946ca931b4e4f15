#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Suspension reasons (E_EXI) sent as they are; any other value, empty included, is sent as "02".
constexpr std::array<std::string_view, 14> suspensionReasons{
    "01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"};
constexpr std::string_view otherSuspensionReason = "02";

std::string suspensionReason(std::string_view code) {
    const bool listed = std::find(suspensionReasons.begin(), suspensionReasons.end(), code) !=
                        suspensionReasons.end();
    return std::string(listed ? code : otherSuspensionReason);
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

esocial::ValueGroup processOperation(const payroll::Record& row, esocial::TVersaoeSocial version) {
    const std::string record = "Processo " + row.text("P_NUM");
    const std::int64_t type = coded(processTypes, row.text("E_TIP"), record, version);
    const std::int64_t authorship = coded(authorships, row.text("E_AUD"), record, version);
    const std::int64_t matter = coded(subjectMatters, row.text("E_MAT"), record, version);

    esocial::ValueGroup operation;
    operation.group("ideProcesso")
        .set("tpProc", type)
        .set("nrProc", row.text("E_NUM"))
        .set("iniValid", row.text("E_VAL"));
    esocial::ValueGroup& dados = operation.group("dadosProc");
    dados.set("indAutoria", authorship).set("indMatProc", matter);
    // The court data are sent for every process, whatever its type.
    dados.group("dadosProcJud")
        .set("ufVara", row.text("E_UF"))
        .set("codMunic", wholeNumber(row.text("E_MUN")))
        .set("idVara", row.text("E_IDV"));
    dados.add("infoSusp")
        .set("codSusp", row.text("E_SUS"))
        .set("indSusp", suspensionReason(row.text("E_EXI")))
        .set("dtDecisao", dateOfColumn(row.text("E_DAT")))
        .set("indDeposito", yesNo(row.text("E_IND")));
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
