#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

std::string digitsOf(std::string_view text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits;
}

// Leave reasons (T_ESOCIAL) the builder sends; any other, empty included, refuses the movement.
constexpr std::array<std::string_view, 28> knownLeaveReasons{
    "01", "03", "05", "06", "07", "10", "11", "12", "13", "15", "16", "17", "18", "19",
    "20", "21", "22", "24", "25", "26", "27", "28", "29", "31", "34", "35", "37", "38"};

// Traffic-accident kinds (T_ESOCIAL_TIP 0, 1, 2): run over, collision, other. An empty column is
// no traffic accident.
constexpr std::array<std::int64_t, 3> trafficAccidentKinds{1, 2, 3};

// Accidents and work-related illness are the reasons that say whether the leave continues an
// earlier one and what kind of traffic accident caused it.
bool isAccidentOrIllness(std::string_view reason) { return reason == "01" || reason == "03"; }
constexpr std::string_view reasonWithRemark = "21";
// Elective office: public employers name the body where it is held (infoMandElet).
constexpr std::string_view electiveOffice = "22";
// Union office: the union's CNPJ and who pays the worker (infoMandSind), which the payroll does
// not keep.
constexpr std::string_view unionOffice = "24";

std::string leaveRecord(const payroll::Record& movement) {
    return workerRecordName(movement.text("T_COD"));
}

std::string leaveReason(const payroll::Record& movement) {
    const std::string reason = trimmed(movement.text("T_ESOCIAL"));
    constexpr std::string_view field = "motivo do afastamento (T_ESOCIAL)";
    if (reason.empty()) refuseMissingValue(leaveRecord(movement), field);
    if (std::find(knownLeaveReasons.begin(), knownLeaveReasons.end(), reason) ==
        knownLeaveReasons.end()) {
        refuseUncodedValue(leaveRecord(movement), field, reason);
    }
    return reason;
}

std::optional<std::int64_t> trafficAccidentKind(const payroll::Record& movement) {
    const std::string kind = trimmed(movement.text("T_ESOCIAL_TIP"));
    if (kind.empty()) return std::nullopt;
    constexpr std::string_view field = "tipo de acidente de trânsito (T_ESOCIAL_TIP)";
    std::int64_t value = -1;
    try {
        value = zeroPrefixedInteger(kind);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(leaveRecord(movement), field, kind);
    }
    if (value < 0 || value >= std::int64_t{trafficAccidentKinds.size()}) {
        refuseUncodedValue(leaveRecord(movement), field, kind);
    }
    return trafficAccidentKinds[static_cast<std::size_t>(value)];
}

// Legal natures of public bodies and of the public enterprises that the layouts treat alike for
// an elective office (Table 21: 1xx-x, 201-1, 203-8).
bool isPublicEmployer(std::string_view legalNature) {
    return legalNature.starts_with('1') || legalNature == "2011" || legalNature == "2038";
}

// Refuses a leave whose reason asks for a group of data the payroll does not keep.
void checkReasonGroups(payroll::PayrollSession& session, const payroll::Record& movement,
                       std::string_view reason) {
    const std::string record = leaveRecord(movement);
    if (reason == unionOffice) {
        throw BuildRefused(record +
                           ": o afastamento por mandato sindical (motivo 24) exige o CNPJ do "
                           "sindicato e o ônus da remuneração, que a folha não guarda.");
    }
    if (reason != electiveOffice) return;
    const std::string& company = movement.text("T_EMP");
    const auto employer =
        payroll::Query(session, "SELECT ESOCIAL_T21 FROM CTBEMPR2 WHERE E_CO = :company")
            .bind(company)
            .first();
    const std::string legalNature =
        employer ? digitsOf(employer->text("ESOCIAL_T21")) : std::string();
    if (legalNature.empty()) {
        refuseMissingValue("Empresa " + company, "natureza jurídica (ESOCIAL_T21)");
    }
    if (isPublicEmployer(legalNature)) {
        throw BuildRefused(record +
                           ": o afastamento por mandato eletivo (motivo 22) de órgão público "
                           "exige o CNPJ do órgão do mandato, que a folha não guarda.");
    }
}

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

esocial::ValueGroup leaveMovement(payroll::PayrollSession& session,
                                  const payroll::Record& movement) {
    esocial::ValueGroup afastamento;
    const esocial::Date date = dateOf(movement, "T_DAT");
    if (movement.text("T_TIP") == "R") {
        afastamento.set("fimAfastamento/dtTermAfast", date);
        return afastamento;
    }
    const std::string reason = leaveReason(movement);
    checkReasonGroups(session, movement, reason);
    esocial::ValueGroup& start = afastamento.group("iniAfastamento");
    start.set("dtIniAfast", date).set("codMotAfast", reason);
    if (isAccidentOrIllness(reason)) {
        start.set("infoMesmoMtv", yesNo(movement.text("T_ESOCIAL_ANT")));
        if (const auto kind = trafficAccidentKind(movement)) start.set("tpAcidTransito", *kind);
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
    esocial::ValueGroup afastamento = leaveMovement(session, *movement);

    auto& event = eventos.NaoPeriodicos.S2230.Add();
    fillHeader(event, context);
    event.body().group("ideVinculo").set("cpfTrab", cpf).set("matricula", workerCode);
    event.body().group("infoAfastamento") = std::move(afastamento);
}

}  // namespace builders
