/*
 * Builds one S-2240 event, the working conditions of a worker, from the payroll tables. The worker
 * row comes first, because its role code FP_FUN selects the activity text, the agents, the
 * protective equipment and the people responsible. The helpers then fill the same infoExpRisco
 * group one after another, each running its own queries by role, except the environment, which
 * depends on the company. The layout version in the context decides between the 2.x and the S
 * fields along the way.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/health/health.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_query.h"
#include "payroll/records.h"

namespace builders {

namespace {

// The exposure is declared from the start of the S-2240 obligation, or from the admission when
// it came later.
constexpr esocial::Date obligationStart{2022, 1, 10};
// "Ausência de agente nocivo": no evaluation and no protection to declare.
constexpr std::string_view noHarmfulAgent = "09.01.001";
// The agents whose tolerance limit the layout asks for.
constexpr std::array<std::string_view, 2> agentsWithLimit{"01.18.001", "02.01.014"};
// ideOC of the class body RES_ORG 0, 1 and 2 (CRM, CREA, another one named in dscOC).
constexpr std::array<std::int64_t, 3> classBodies{1, 4, 9};
// Equals the last entry of classBodies, and addResponsibles compares the mapped code with it to
// decide on dscOC, so the two have to change together.
constexpr std::int64_t otherClassBody = 9;
// tpAval of FF_TIP 0 (quantitative); anything else is qualitative.
constexpr std::int64_t quantitative = 1;
constexpr std::int64_t qualitative = 2;
// utilizEPC and utilizEPI: not applicable, not used, used.
constexpr std::int64_t protectionNotApplicable = 0;
// Also compared with EPC_IMP, which is sent unconverted: that column already holds the layout's
// own code.
constexpr std::int64_t protectionUsed = 2;
// The environment is an establishment of the employer itself, named by its CNPJ.
constexpr std::int64_t employerEstablishment = 1;
constexpr std::int64_t byCnpj = 1;
// The environment code the 2.x layouts refer to.
constexpr std::string_view environmentCode = "001";

// Drops everything but the ASCII digits, so "12.345/0001" becomes "123450001"; text without digits
// gives an empty string.
std::string digitsOf(std::string_view text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

// The statement must hold a single placeholder, the role, since that is the one value bound here.
std::vector<payroll::Record> rowsOfRole(payroll::PayrollSession& session, const std::string& sql,
                                        const std::string& role) {
    return payroll::Query(session, sql).bind(role).records();
}

// Joins the five text columns of the role into one description with single blanks between them:
// "Solda", "" and "Corte" give "Solda Corte". A role without a row gives an empty description, not
// a refusal.
std::string activityDescription(payroll::PayrollSession& session, const std::string& role) {
    const auto found = payroll::Query(session,
                                      "SELECT F_SUM1, F_SUM2, F_SUM3, F_SUM4, F_SUM5 FROM "
                                      "FOLFUNCA WHERE F_CO = :role")
                           .bind(role)
                           .first();
    std::string description;
    if (!found) return description;
    // Empty lines add no blanks: the layout refuses a description that ends in them.
    for (const char* column : {"F_SUM1", "F_SUM2", "F_SUM3", "F_SUM4", "F_SUM5"}) {
        const std::string line = trimmed(found->text(column));
        if (line.empty()) continue;
        if (!description.empty()) description += ' ';
        description += line;
    }
    return description;
}

// The 2.x layouts only refer to the environment by its code, so they return before the sector is
// read. For the S layouts a sector that is not found leaves dscSetor empty and the build goes on.
void addEnvironment(esocial::ValueGroup& exposure, payroll::PayrollSession& session,
                    const BuildContext& context) {
    esocial::ValueGroup& environment = exposure.add("infoAmb");
    if (!esocial::isSLayout(context.version)) {
        environment.set("codAmb", std::string(environmentCode));
        return;
    }
    const auto sector = payroll::Query(session,
                                       "SELECT A_NOM FROM FOLAMBIENTE WHERE A_EMP = :company "
                                       "AND A_COD = :code")
                            .bind(context.companyCode)
                            .bind(context.companyCode)
                            .first();
    environment.set("localAmb", employerEstablishment)
        .set("dscSetor", sector ? trimmed(sector->text("A_NOM")) : std::string())
        .set("tpInsc", byCnpj)
        .set("nrInsc", digitsOf(context.employerNumber));
}

// Expects the rows of a single agent, in EPI_SEQ order. The first row speaks for the collective
// protection and for both efficacy answers, the last one for the complementary questions, and
// every row adds its own epi item.
void addProtection(esocial::ValueGroup& agent, const std::vector<payroll::Record>& equipment,
                   const BuildContext& context) {
    esocial::ValueGroup& protection = agent.group("epcEpi");
    // Besides declaring both protections as not applicable, this return keeps front() and back()
    // below from being called on an empty vector.
    if (equipment.empty()) {
        protection.set("utilizEPC", protectionNotApplicable)
            .set("utilizEPI", protectionNotApplicable);
        return;
    }
    const payroll::Record& first = equipment.front();
    const std::int64_t collective = integerOf(first, "EPC_IMP");
    protection.set("utilizEPC", collective);
    // Efficacy is answered only for collective protection in use: EPC_IMP 2 sends eficEpc, while 0
    // or 1 leaves it out.
    if (collective == protectionUsed) protection.set("eficEpc", yesNo(first.text("EPC_EFI")));
    protection.set("utilizEPI", protectionUsed).set("eficEpi", yesNo(first.text("EPI_EFI")));
    for (const payroll::Record& item : equipment) {
        esocial::ValueGroup& epi = protection.add("epi");
        const std::string certificate = trimmed(item.text("EPI_CER"));
        // The 2.x layouts name the certificate caEPI, which the system leaves empty.
        if (esocial::isSLayout(context.version)) epi.set("docAval", certificate);
        if (certificate.empty()) epi.set("dscEPI", trimmed(item.text("EPI_DES")));
    }
    // The complementary questions go only to the S layouts.
    if (!esocial::isSLayout(context.version)) return;
    const payroll::Record& last = equipment.back();
    protection.group("epiCompl")
        .set("medProtecao", yesNo(last.text("EPI_PRO")))
        .set("condFuncto", yesNo(last.text("EPI_FUN")))
        .set("usoInint", yesNo(last.text("EPI_USO")))
        .set("przValid", yesNo(last.text("EPI_PRA")))
        .set("periodicTroca", yesNo(last.text("EPI_PER")))
        .set("higienizacao", yesNo(last.text("EPI_HIG")));
}

void addAgents(esocial::ValueGroup& exposure, payroll::PayrollSession& session,
               const BuildContext& context, const std::string& role) {
    // The equipment of all the role's agents is read once and shared out in the loop below. The
    // ordering by EPI_SEQ matters, because addProtection takes its answers from the first and last
    // rows of each agent.
    const auto equipment = rowsOfRole(session,
                                      "SELECT EPI_FAT, EPC_IMP, EPC_EFI, EPI_EFI, EPI_CER, "
                                      "EPI_DES, EPI_PRO, EPI_FUN, EPI_USO, EPI_PRA, EPI_PER, "
                                      "EPI_HIG FROM FOLFUNCA_EPI WHERE EPI_COD = :role "
                                      "ORDER BY EPI_FAT, EPI_SEQ",
                                      role);
    for (const payroll::Record& row :
         rowsOfRole(session,
                    "SELECT FF_FAT, FF_DES, FF_TIP, FF_INT, FF_TOL, FF_DOS, FF_TEC FROM "
                    "FOLFUNCA_FATOR WHERE FF_COD = :role ORDER BY FF_COD, FF_FAT",
                    role)) {
        const std::string code = trimmed(row.text("FF_FAT"));
        esocial::ValueGroup& agent = exposure.add("agNoc");
        agent.set("codAgNoc", code).set("dscAgNoc", trimmed(row.text("FF_DES")));
        // The absence code still gets its description, intensity and technique, but neither tpAval
        // nor the epcEpi group.
        const bool absent = code == noHarmfulAgent;
        if (!absent) {
            agent.set("tpAval", integerOf(row, "FF_TIP") == 0 ? quantitative : qualitative);
        }
        agent.set("intConc", decimalOf(row, "FF_INT", 4));
        if (std::find(agentsWithLimit.begin(), agentsWithLimit.end(), code) !=
            agentsWithLimit.end()) {
            agent.set("limTol", decimalOf(row, "FF_TOL", 4));
        }
        // A negative unit (or none) is "no unit".
        if (const std::string unit = textOf(row, "FF_DOS"); !trimmed(unit).empty()) {
            // This code is the number of the unit and hides the agent's code only within this
            // statement; the equipment filter below compares with the agent's. A unit of "0" is
            // sent, "-1" is not.
            if (const std::int64_t code = wholeNumber(unit); code >= 0) agent.set("unMed", code);
        }
        agent.set("tecMedicao", trimmed(row.text("FF_TEC")));
        if (absent) continue;
        std::vector<payroll::Record> ofAgent;
        // copy_if keeps the order of the query, so the agent's rows stay sorted by EPI_SEQ. Both
        // codes are compared trimmed, so padding in either table does not separate an agent from
        // its equipment.
        std::copy_if(
            equipment.begin(), equipment.end(), std::back_inserter(ofAgent),
            [&](const payroll::Record& item) { return trimmed(item.text("EPI_FAT")) == code; });
        addProtection(agent, ofAgent, context);
    }
}

// Adds one respReg for each person registered for the role. The CPF is written before the class
// body is examined, so a person with an unknown body is still sent, with the CPF alone.
void addResponsibles(esocial::ValueGroup& exposure, payroll::PayrollSession& session,
                     const std::string& role) {
    for (const payroll::Record& row :
         rowsOfRole(session,
                    "SELECT RES_CPF, RES_ORG, RES_DES, RES_NUM, RES_UF FROM FOLFUNCA_RESP "
                    "WHERE RES_COD = :role ORDER BY RES_CPF",
                    role)) {
        esocial::ValueGroup& responsible = exposure.add("respReg");
        responsible.set("cpfResp", digitsOf(row.text("RES_CPF")));
        const std::int64_t body = integerOf(row, "RES_ORG");
        // A body outside the three the payroll knows is not declared at all.
        if (body < 0 || body >= static_cast<std::int64_t>(classBodies.size())) continue;
        // The range check has to come first: a negative body cast to size_t would index far
        // outside the array. RES_ORG 1 gives 4, and 2 gives 9, which also asks for the name in
        // dscOC.
        const std::int64_t ideOC = classBodies[static_cast<std::size_t>(body)];
        responsible.set("ideOC", ideOC);
        if (ideOC == otherClassBody) responsible.set("dscOC", trimmed(row.text("RES_DES")));
        responsible.set("nrOC", trimmed(row.text("RES_NUM"))).set("ufOC", textOf(row, "RES_UF"));
    }
}

}  // namespace

void MontarS2240(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto worker = workerQuery(session, context, context.recordKey,
                                    "SELECT FP_CIC, FP_PIS, FP_COD, FP_CAT, FP_D11, FP_FUN "
                                    "FROM FOLFUNCI",
                                    "FP_COD", "FP_EMP")
                            .first();
    // Refusing before the event is added leaves no empty S-2240 behind when the worker is not
    // found.
    if (!worker) throw BuildRefused("Nenhum evento localizado.");
    const std::string workerCode = trimmed(worker->text("FP_COD"));
    const std::string role = textOf(*worker, "FP_FUN");

    auto& event = eventos.NaoPeriodicos.S2240.Add();
    fillHeader(event, context);
    event.Origem = workerCode;
    esocial::ValueGroup& bond = event.body().group("ideVinculo");
    bond.set("cpfTrab", workerCpf(worker->text("FP_CIC"), workerCode));
    if (!esocial::isSLayout(context.version)) bond.set("nisTrab", textOf(*worker, "FP_PIS"));
    bond.set("matricula", workerCode);

    esocial::ValueGroup& exposure = event.body().group("infoExpRisco");
    // The later of the two dates wins: an admission on 03/05/2021 is sent as 10/01/2022, one on
    // 01/03/2023 as it is.
    exposure.set("dtIniCondicao", std::max(obligationStart, dateOf(*worker, "FP_D11")));
    addEnvironment(exposure, session, context);
    exposure.set("infoAtiv/dscAtivDes", activityDescription(session, role));
    addAgents(exposure, session, context, role);
    addResponsibles(exposure, session, role);
}

}  // namespace builders
