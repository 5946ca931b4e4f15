#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/health/health.h"
#include "builders/health/record_date.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/worker_query.h"
#include "esocial/esocial_component.h"
#include "payroll/records.h"

namespace builders {

namespace {

// ideOC of the doctor's class body A_MED_ORG 0, 1 and 2.
constexpr std::array<std::int64_t, 3> classBodies{1, 2, 3};
// A_CAT of the CAT issued for a death.
constexpr std::int64_t deathCat = 3;
// ultDiaTrab and houveAfast are accepted for accidents from these days on.
constexpr esocial::Date lastDayWorkedInProduction{2023, 1, 16};
constexpr esocial::Date lastDayWorkedInRestricted{2022, 1, 16};
// The accident's place names the employer's establishment by its full CNPJ.
constexpr std::int64_t byCnpj = 1;
constexpr std::string_view street = "R";
constexpr std::string_view neighbourhood = "centro";
constexpr std::string_view nothingToAdd = "nao ha";
constexpr std::string_view byTheEmployer = "1";

// tpAcid of an occupational disease, which has no hour of its own.
constexpr std::int64_t disease = 2;
// Places (tpLocal) by their layout codes: the employer's establishment, abroad, a contractor's
// establishment; and those that need a postal code, and a municipality and state.
constexpr std::string_view employerEstablishment = "1";
constexpr std::string_view abroad = "2";
constexpr std::string_view contractorEstablishment = "3";
constexpr std::array<std::string_view, 3> placesWithPostalCode{"1", "3", "5"};
constexpr std::array<std::string_view, 4> placesWithMunicipality{"1", "3", "4", "5"};
constexpr std::array<std::string_view, 7> placeKinds{"1", "2", "3", "4", "5", "6", "9"};
// The layout's sizes of a CID code.
constexpr std::size_t shortestCid = 3;
constexpr std::size_t longestCid = 4;

template <std::size_t Size>
bool isAmong(const std::array<std::string_view, Size>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// How the clerk's messages name an accident: its worker and its day.
std::string accidentRecord(const payroll::Record& accident) {
    const esocial::Date date = dateOf(accident, "A_DAT");
    char day[11];
    std::snprintf(day, sizeof day, "%02d/%02d/%04d", date.day, date.month, date.year);
    return workerRecordName(accident.text("A_COD")) + ", acidente de " + day;
}

// A column the event requires, trimmed; empty (NULL) refuses the accident.
std::string required(const payroll::Record& accident, std::string_view column,
                     std::string_view field) {
    const std::string value = trimmed(accident.text(column));
    if (value.empty()) refuseMissingValue(accidentRecord(accident), field);
    return value;
}

// A whole number the event requires: empty (NULL) refuses the accident, naming the field; a value
// that is not a number names the column.
std::int64_t requiredNumber(const payroll::Record& accident, std::string_view column,
                            std::string_view field) {
    required(accident, column, field);
    return integerOf(accident, column);
}

// "hh:mm" as "hhmm"; empty for a time not typed (blank or only the separator).
std::string clockDigits(std::string_view column) {
    const std::string time = trimmed(column);
    if (time.empty() || time == ":") return {};
    return characterRange(time, 1, 2) + characterRange(time, 4, 2);
}

esocial::Date dayBefore(const esocial::Date& date) {
    using namespace std::chrono;
    const year_month_day previous{
        sys_days{year{date.year} / month{unsigned(date.month)} / day{unsigned(date.day)}} -
        days{1}};
    return {int(previous.year()), int(unsigned(previous.month())), int(unsigned(previous.day()))};
}

bool sendsLastDayWorked(esocial::TAmbiente environment, const esocial::Date& accident) {
    return accident >= (environment == esocial::TAmbiente::taProducao ? lastDayWorkedInProduction
                                                                      : lastDayWorkedInRestricted);
}

// "S" when the indicator column holds 0: the payroll stores 0 for "yes". An empty indicator says
// neither.
std::string zeroMeansYes(const payroll::Record& accident, std::string_view column,
                         std::string_view field) {
    return flagText(requiredNumber(accident, column, field) == 0);
}

std::int64_t classBody(const payroll::Record& accident) {
    const std::string_view field = "órgão de classe do médico (A_MED_ORG)";
    const std::int64_t body = requiredNumber(accident, "A_MED_ORG", field);
    if (body < 0 || body >= std::int64_t{classBodies.size()}) {
        refuseUncodedValue(accidentRecord(accident), field, accident.text("A_MED_ORG"));
    }
    return classBodies[static_cast<std::size_t>(body)];
}

// codCID of A_ATE_CID, kept with its dot ("S62.0") or not: letters and digits only.
std::string diseaseCode(const payroll::Record& accident) {
    const std::string_view field = "CID (A_ATE_CID)";
    const std::string value = required(accident, "A_ATE_CID", field);
    std::string code;
    std::copy_if(value.begin(), value.end(), std::back_inserter(code),
                 [](unsigned char c) { return std::isalnum(c) != 0; });
    if (code.size() < shortestCid || code.size() > longestCid)
        refuseUncodedValue(accidentRecord(accident), field, accident.text("A_ATE_CID"));
    return code;
}

// The place of the accident. Only the employer's own establishment is identified, by its full
// CNPJ: a contractor's establishment or a place abroad needs what the payroll does not keep.
esocial::ValueGroup accidentPlace(const payroll::Record& accident, const BuildContext& context) {
    const std::string record = accidentRecord(accident);
    const std::string kind = required(accident, "A_LOC", "tipo de local do acidente (A_LOC)");
    if (!isAmong(placeKinds, kind))
        refuseUncodedValue(record, "tipo de local do acidente (A_LOC)", accident.text("A_LOC"));
    if (kind == contractorEstablishment) {
        throw BuildRefused(record +
                           ": o acidente foi em estabelecimento de terceiros (A_LOC 3), e a folha "
                           "não guarda a inscrição do contratante.");
    }
    if (kind == abroad) {
        throw BuildRefused(record +
                           ": o acidente foi no exterior (A_LOC 2), e a folha não guarda o país "
                           "nem o código postal do local.");
    }
    esocial::ValueGroup place;
    place.set("tpLocal", kind)
        .set("dscLocal", accident.text("A_LOC_LOC"))
        .set("tpLograd", std::string(street))
        .set("dscLograd", accident.text("A_LOC_LOG"))
        .set("nrLograd", accident.text("A_LOC_NUM"))
        .set("bairro", std::string(neighbourhood));
    const std::string_view cepField = "CEP do local do acidente (A_LOC_CEP)";
    const std::string& cep = accident.text("A_LOC_CEP");
    if (isAmong(placesWithPostalCode, kind) || !trimmed(cep).empty())
        place.set("cep", cepDigits(required(accident, "A_LOC_CEP", cepField), record, cepField));
    if (isAmong(placesWithMunicipality, kind) || !trimmed(accident.text("A_LOC_CMU")).empty()) {
        place
            .set("codMunic",
                 requiredNumber(accident, "A_LOC_CMU", "município do local (A_LOC_CMU)"))
            .set("uf", required(accident, "A_LOC_UF", "UF do local (A_LOC_UF)"));
    }
    if (kind == employerEstablishment) {
        place.set("ideLocalAcid/tpInsc", byCnpj).set("ideLocalAcid/nrInsc", context.employerNumber);
    }
    return place;
}

esocial::ValueGroup medicalCertificate(const payroll::Record& accident,
                                       const esocial::Date& attendance, bool death) {
    esocial::ValueGroup certificate;
    certificate.set("dtAtendimento", attendance)
        .set("hrAtendimento",
             clockDigits(required(accident, "A_ATE_HOR", "hora do atendimento (A_ATE_HOR)")))
        .set("indInternacao", zeroMeansYes(accident, "A_ATE_INT", "internação (A_ATE_INT)"))
        .set("durTrat", requiredNumber(accident, "A_ATE_DUR", "duração do tratamento (A_ATE_DUR)"))
        // A death leaves no leave to take.
        .set("indAfast", death ? flagText(false)
                               : zeroMeansYes(accident, "A_ATE_AFA", "afastamento (A_ATE_AFA)"))
        .set("dscLesao", requiredIntegerOf(accident, "A_LES"))
        .set("dscCompLesao", std::string(nothingToAdd))
        .set("diagProvavel", std::string(nothingToAdd))
        .set("codCID", diseaseCode(accident))
        .set("emitente/nmEmit", accident.text("A_MED_NOM"))
        .set("emitente/ideOC", classBody(accident))
        .set("emitente/nrOC", accident.text("A_MED_NUM"))
        .set("emitente/ufOC", accident.text("A_MED_UF"));
    return certificate;
}

esocial::ValueGroup communication(const payroll::Record& accident, const BuildContext& context,
                                  esocial::TAmbiente environment) {
    const esocial::Date date = dateOf(accident, "A_DAT");
    // Every communication carries the medical certificate, dated by the attendance.
    required(accident, "A_ATE_DAT", "data do atendimento (A_ATE_DAT)");
    const esocial::Date attendance = dateOf(accident, "A_ATE_DAT");
    const std::int64_t catKind = requiredIntegerOf(accident, "A_CAT");
    const std::int64_t accidentKind = requiredIntegerOf(accident, "A_CLA") + 1;
    esocial::ValueGroup cat;
    cat.set("dtAcid", date).set("tpAcid", accidentKind);
    // A disease has no hour, nor hours worked before it.
    if (accidentKind != disease) {
        cat.set("hrAcid", clockDigits(accident.text("A_HOR")))
            .set("hrsTrabAntesAcid", clockDigits(accident.text("A_TRA")));
    }
    cat.set("tpCat", catKind).set("indCatObito", flagText(catKind == deathCat));
    if (catKind == deathCat) cat.set("dtObito", dateOf(accident, "A_OBI"));
    cat.set("indComunPolicia", yesNo(accident.text("A_POL")))
        .set("codSitGeradora", requiredIntegerOf(accident, "A_GER"))
        .set("iniciatCAT", std::string(byTheEmployer));
    if (sendsLastDayWorked(environment, date)) {
        cat.set("ultDiaTrab", dayBefore(attendance))
            .set("houveAfast", zeroMeansYes(accident, "A_ATE_AFA", "afastamento (A_ATE_AFA)"));
    }
    cat.group("localAcidente") = accidentPlace(accident, context);
    cat.set("parteAtingida/codParteAting", requiredIntegerOf(accident, "A_PAR"))
        .set("parteAtingida/lateralidade", requiredIntegerOf(accident, "A_LATE"))
        .set("agenteCausador/codAgntCausador", requiredIntegerOf(accident, "A_AGE"));
    cat.group("atestado") = medicalCertificate(accident, attendance, catKind == deathCat);
    const std::string firstCat = trimmed(accident.text("A_ULT_CAT"));
    if (!firstCat.empty()) cat.set("catOrigem/nrRecCatOrig", firstCat);
    return cat;
}

}  // namespace

void MontarS2210(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    if (!esocial::isSLayout(context.version)) return;
    const auto accident =
        workerQuery(
            session, context, context.recordKey,
            "SELECT A_EMP, A_COD, A_DAT, A_CLA, A_HOR, A_TRA, A_CAT, A_OBI, A_POL, A_GER, A_LOC, "
            "A_LOC_LOC, A_LOC_LOG, A_LOC_NUM, A_LOC_CEP, A_LOC_CMU, A_LOC_UF, A_PAR, "
            "A_LATE, A_AGE, A_ATE_DAT, A_ATE_HOR, A_ATE_INT, A_ATE_AFA, A_ATE_DUR, A_LES, "
            "A_ATE_CID, A_MED_NOM, A_MED_ORG, A_MED_NUM, A_MED_UF, A_ULT_CAT "
            "FROM FOLACIDENTE",
            "A_COD", "A_EMP", " AND A_DAT = :date")
            .bind(queryDate(gridDate(context.recordText)))
            .first();
    if (!accident) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = accident->text("A_COD");
    const std::string cpf = lookUpWorkerCpf(session, accident->text("A_EMP"), workerCode);
    esocial::ValueGroup cat = communication(*accident, context, context.environment);

    auto& event = eventos.NaoPeriodicos.S2210.Add();
    fillHeader(event, context);
    event.body().group("ideVinculo").set("cpfTrab", cpf).set("matricula", workerCode);
    event.body().group("cat") = std::move(cat);
}

}  // namespace builders
