#include <array>
#include <chrono>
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

// "S" when the indicator column holds 0: the payroll stores 0 for "yes".
std::string zeroMeansYes(std::string_view column) {
    return flagText(zeroPrefixedInteger(column) == 0);
}

std::int64_t classBody(const payroll::Record& accident) {
    const std::string& value = accident.text("A_MED_ORG");
    const std::int64_t body = zeroPrefixedInteger(value);
    if (body < 0 || body >= std::int64_t{classBodies.size()}) {
        refuseUncodedValue(workerRecordName(accident.text("A_COD")),
                           "órgão de classe do médico (A_MED_ORG)", value);
    }
    return classBodies[static_cast<std::size_t>(body)];
}

esocial::ValueGroup accidentPlace(const payroll::Record& accident, const BuildContext& context) {
    esocial::ValueGroup place;
    place.set("tpLocal", accident.text("A_LOC"))
        .set("dscLocal", accident.text("A_LOC_LOC"))
        .set("tpLograd", std::string(street))
        .set("dscLograd", accident.text("A_LOC_LOG"))
        .set("nrLograd", accident.text("A_LOC_NUM"))
        .set("bairro", std::string(neighbourhood));
    const std::string& cep = accident.text("A_LOC_CEP");
    if (!trimmed(cep).empty()) {
        place.set("cep", cepDigits(cep, workerRecordName(accident.text("A_COD")),
                                   "CEP do local do acidente (A_LOC_CEP)"));
    }
    place.set("codMunic", wholeNumber(accident.text("A_LOC_CMU")))
        .set("uf", accident.text("A_LOC_UF"))
        .set("ideLocalAcid/tpInsc", byCnpj)
        .set("ideLocalAcid/nrInsc", context.employerNumber);
    return place;
}

esocial::ValueGroup medicalCertificate(const payroll::Record& accident,
                                       const esocial::Date& attendance) {
    esocial::ValueGroup certificate;
    certificate.set("dtAtendimento", attendance)
        .set("hrAtendimento", clockDigits(accident.text("A_ATE_HOR")))
        .set("indInternacao", zeroMeansYes(accident.text("A_ATE_INT")))
        .set("durTrat", zeroPrefixedInteger(accident.text("A_ATE_DUR")))
        .set("indAfast", zeroMeansYes(accident.text("A_ATE_AFA")))
        .set("dscLesao", wholeNumber(accident.text("A_LES")))
        .set("dscCompLesao", std::string(nothingToAdd))
        .set("diagProvavel", std::string(nothingToAdd))
        .set("codCID", accident.text("A_ATE_CID"))
        .set("emitente/nmEmit", accident.text("A_MED_NOM"))
        .set("emitente/ideOC", classBody(accident))
        .set("emitente/nrOC", accident.text("A_MED_NUM"))
        .set("emitente/ufOC", accident.text("A_MED_UF"));
    return certificate;
}

esocial::ValueGroup communication(const payroll::Record& accident, const BuildContext& context,
                                  esocial::TAmbiente environment) {
    const esocial::Date date = dateOfColumn(accident.text("A_DAT"));
    const esocial::Date attendance = dateOfColumn(accident.text("A_ATE_DAT"));
    const std::int64_t catKind = wholeNumber(accident.text("A_CAT"));
    esocial::ValueGroup cat;
    cat.set("dtAcid", date)
        .set("tpAcid", wholeNumber(accident.text("A_CLA")) + 1)
        .set("hrAcid", clockDigits(accident.text("A_HOR")))
        .set("hrsTrabAntesAcid", clockDigits(accident.text("A_TRA")))
        .set("tpCat", catKind)
        .set("indCatObito", flagText(catKind == deathCat));
    if (catKind == deathCat) cat.set("dtObito", dateOfColumn(accident.text("A_OBI")));
    cat.set("indComunPolicia", yesNo(accident.text("A_POL")))
        .set("codSitGeradora", wholeNumber(accident.text("A_GER")))
        .set("iniciatCAT", std::string(byTheEmployer));
    if (sendsLastDayWorked(environment, date)) {
        if (attendance.isSet()) cat.set("ultDiaTrab", dayBefore(attendance));
        cat.set("houveAfast", zeroMeansYes(accident.text("A_ATE_AFA")));
    }
    cat.group("localAcidente") = accidentPlace(accident, context);
    cat.set("parteAtingida/codParteAting", wholeNumber(accident.text("A_PAR")))
        .set("parteAtingida/lateralidade", wholeNumber(accident.text("A_LATE")))
        .set("agenteCausador/codAgntCausador", wholeNumber(accident.text("A_AGE")));
    if (attendance.isSet()) cat.group("atestado") = medicalCertificate(accident, attendance);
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
