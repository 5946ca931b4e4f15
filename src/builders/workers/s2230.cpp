#include <algorithm>
#include <array>
#include <ctime>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Leave reasons (T_ESOCIAL) sent as they are; any other, empty included, is sent as "01".
constexpr std::array<std::string_view, 28> sentLeaveReasons{
    "01", "03", "05", "06", "07", "10", "11", "12", "13", "15", "16", "17", "18", "19",
    "20", "21", "22", "24", "25", "26", "27", "28", "29", "31", "34", "35", "37", "38"};
constexpr std::string_view otherLeaveReason = "01";

// Traffic-accident kinds (T_ESOCIAL_TIP 0, 1, 2); any other value is sent as the first.
constexpr std::array<std::int64_t, 3> trafficAccidentKinds{1, 2, 3};

std::string leaveReason(std::string_view column) {
    const bool sent = std::find(sentLeaveReasons.begin(), sentLeaveReasons.end(), column) !=
                      sentLeaveReasons.end();
    return std::string(sent ? column : otherLeaveReason);
}

std::int64_t trafficAccidentKind(std::string_view column) {
    const std::int64_t value = zeroPrefixedInteger(column);
    const bool listed = value >= 0 && value < std::int64_t{trafficAccidentKinds.size()};
    return trafficAccidentKinds[listed ? static_cast<std::size_t>(value) : 0];
}

// Accidents and work-related illness are the reasons that say whether the leave continues an
// earlier one and what kind of traffic accident caused it.
bool isAccidentOrIllness(std::string_view reason) { return reason == "01" || reason == "03"; }
constexpr std::string_view reasonWithRemark = "21";

// The pending list writes the movement date at characters 5 to 14 of the row's text
// ("[A] 05/03/2024 - NOME").
std::tm movementDate(std::string_view rowText) {
    const esocial::Date date = gridDate(rowText.substr(std::min<std::size_t>(4, rowText.size())));
    std::tm moment{};
    moment.tm_year = date.year - 1900;
    moment.tm_mon = date.month - 1;
    moment.tm_mday = date.day;
    return moment;
}

esocial::ValueGroup leaveMovement(const payroll::Record& movement) {
    esocial::ValueGroup afastamento;
    const esocial::Date date = dateOfColumn(movement.text("T_DAT"));
    if (movement.text("T_TIP") == "R") {
        afastamento.set("fimAfastamento/dtTermAfast", date);
        return afastamento;
    }
    const std::string reason = leaveReason(movement.text("T_ESOCIAL"));
    esocial::ValueGroup& start = afastamento.group("iniAfastamento");
    start.set("dtIniAfast", date).set("codMotAfast", reason);
    if (isAccidentOrIllness(reason)) {
        start.set("infoMesmoMtv", yesNo(movement.text("T_ESOCIAL_ANT")))
            .set("tpAcidTransito", trafficAccidentKind(movement.text("T_ESOCIAL_TIP")));
    }
    if (reason == reasonWithRemark) start.set("observacao", movement.text("T_OBS1"));
    return afastamento;
}

}  // namespace

void MontarS2230(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const std::tm date = movementDate(context.recordText);
    const auto movement =
        workerQuery(
            session, context, context.recordKey,
            "SELECT T_EMP, T_COD, T_DAT, T_TIP, T_ESOCIAL, T_ESOCIAL_ANT, T_ESOCIAL_TIP, T_OBS1 "
            "FROM FOLTROCA",
            "T_COD", "T_EMP", " AND T_DAT = :date AND (T_TIP = :departure OR T_TIP = :return)")
            .bind(date)
            .bind("A")
            .bind("R")
            .first();
    if (!movement) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = movement->text("T_COD");
    const std::string cpf = lookUpWorkerCpf(session, movement->text("T_EMP"), workerCode);
    esocial::ValueGroup afastamento = leaveMovement(*movement);

    auto& event = eventos.NaoPeriodicos.S2230.Add();
    fillHeader(event, context);
    event.body().group("ideVinculo").set("cpfTrab", cpf).set("matricula", workerCode);
    event.body().group("infoAfastamento") = std::move(afastamento);
}

}  // namespace builders
