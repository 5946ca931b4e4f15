/*
 * Reads a worker and the tables around it, and turns payroll columns into the values the event
 * layouts take. findWorker or findWorkerWithSchedule comes first, because the helpers that take a
 * worker record read columns of its select by name. requiredWorkerText, requiredWorkerDate and
 * requiredCode refuse the build when their column is blank, naming the worker and the field. No
 * state is kept between calls: session, context and record come in as arguments.
 */
#include "builders/workers/worker_records.h"

#include <algorithm>
#include <cctype>

#include "builders/builder.h"
#include "builders/conversions.h"
#include "builders/worker_codes.h"
#include "payroll/optional_columns.h"

namespace builders {

namespace {

// Shared by findWorker and findWorkerWithSchedule. A helper that starts reading another worker
// column needs it added here, since the record holds what the select lists.
constexpr const char* workerColumns =
    "SELECT FP_EMP, FP_COD, FP_CIC, FP_PIS, FP_COMPLETO, FP_C16, FP_COR, FP_C17, FP_C15, "
    "FP_PAIS, FP_D13, FP_TLOG, FP_LOG, FP_BAI, FP_CEP, FP_END_MUN, FP_EST, FP_DEF, "
    "FP_DEFICIENCIA, FP_D11, FP_CAT, FP_FUN, FP_CBO, FP_SAT, FP_C11, FP_D_MENOR1, FP_D_CLAUSU, "
    "FP_C12, FP_C13, F_DE, F_REGIME, F_GR";
// These are inner joins: a worker whose FP_CON or FP_FUN has no matching row in FOLCONDI or
// FOLFUNCA is not found at all.
constexpr const char* workerTables =
    " FROM FOLFUNCI INNER JOIN FOLCONDI ON C_CO = FP_CON INNER JOIN FOLFUNCA ON F_CO = FP_FUN";
// A null C_AT drops the worker as well, because in SQL a comparison with null is not true.
constexpr const char* workerFilter = " WHERE FP_COD = :worker AND C_AT <> 1";

// From this day on the service refuses "not informed" as race of an admission or a change.
constexpr esocial::Date firstDayWithoutUninformedRace{2024, 4, 22};
constexpr std::int64_t uninformedRace = 6;
// The kinships the layouts take only with a description of the dependency, which the payroll
// does not keep.
constexpr std::string_view otherDependency = "99";
constexpr std::size_t cboDigits = 6;
constexpr std::size_t longestHouseNumber = 10;

// The worker's columns, with the apprentice's entities where the payroll keeps them.
std::string workerSelect(payroll::PayrollSession& session) {
    return std::string(workerColumns) + ", " +
           payroll::optionalColumn(session, "FOLFUNCI", "FP_APR_ENT") + ", " +
           payroll::optionalColumn(session, "FOLFUNCI", "FP_APR_PRA");
}

// Expects a select that already ends in its WHERE clause, so the company limit can be appended as
// a plain AND. With consolidated companies the worker code alone selects.
std::optional<payroll::Record> firstWorker(payroll::PayrollSession& session,
                                           const BuildContext& context, std::string sql) {
    if (!context.consolidated()) sql += " AND FP_EMP = :company";
    payroll::Query query(session, std::move(sql));
    // The binds follow the placeholders in the text: :worker from workerFilter, then :company when
    // it was appended.
    query.bind(context.recordKey);
    if (!context.consolidated()) query.bind(context.companyCode);
    return query.first();
}

std::string recordOf(const payroll::Record& worker) {
    return workerRecordName(worker.text("FP_COD"));
}

// A column holding only spaces counts as blank, like an empty one.
bool isBlankColumn(const payroll::Record& record, std::string_view column) {
    return trimmed(record.text(column)).empty();
}

// A whole-number code column of the worker through a table of the layouts: refused by name
// when empty or outside the table.
template <typename Code>
Code requiredCode(const payroll::Record& worker, std::string_view column, std::string_view field,
                  std::optional<Code> (*table)(std::int64_t)) {
    // The blank test comes first so that an empty column is reported as missing and not as a code
    // outside the table.
    if (isBlankColumn(worker, column)) refuseMissingValue(recordOf(worker), field);
    return codeOrRefusal(worker, column, field, table);
}

// Drops everything but the digits, so "12.3-4" gives "1234". Comparing the result with the input,
// as fillAddress and workerNationality do, tests that a text is made of digits alone.
std::string digitsOf(std::string_view text) {
    std::string digits;
    // The parameter is unsigned char because std::isdigit is undefined for negative values, which
    // an accented letter has where char is signed.
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits;
}

// Checks one FOLDEPEN row and converts it. The name is checked first because the later refusals
// quote it, which tells the user which dependant to correct; the worker serves only to name the
// record in those messages.
Dependant dependantOf(const payroll::Record& row, const payroll::Record& worker) {
    const std::string record = recordOf(worker);
    const std::string name = trimmed(row.text("D_NOM"));
    if (name.empty()) refuseMissingValue(record, "nome de um dependente (D_NOM)");
    const std::string of = " do dependente " + name;
    if (isBlankColumn(row, "D_NAS")) {
        refuseMissingValue(record, "data de nascimento" + of + " (D_NAS)");
    }
    const std::string kinshipField = "parentesco" + of + " (D_PAR)";
    if (isBlankColumn(row, "D_PAR")) refuseMissingValue(record, kinshipField);
    const auto type = listedDependantTypeCode(integerOf(row, "D_PAR"));
    if (!type) refuseUncodedValue(record, kinshipField, row.text("D_PAR"));
    if (*type == otherDependency) {
        throw BuildRefused(record + ": o " + kinshipField + " \"" + row.text("D_PAR") +
                           "\" só pode ir ao eSocial com a descrição da dependência, que a folha "
                           "não guarda.");
    }
    const bool incomeTax = isYes(row.text("D_DIR"));
    // The CPF may stay empty for a dependant without the income-tax deduction, but a filled one
    // goes through cpfDigits in either case.
    const std::string cpf = trimmed(row.text("D_CPF"));
    const std::string cpfField = "CPF" + of + " (D_CPF)";
    // The income-tax deduction is justified by the dependant's CPF.
    if (incomeTax && cpf.empty()) refuseMissingValue(record, cpfField);
    return Dependant{
        .type = *type,
        .name = name,
        .birth = dateOf(row, "D_NAS"),
        .cpf = cpf.empty() ? cpf : cpfDigits(cpf, record, cpfField),
        .incomeTax = incomeTax,
        .familyAllowance = isYes(row.text("D_DSF")),
        .unableToWork = isYes(row.text("D_INCAPAZ")),
    };
}

}  // namespace

std::optional<payroll::Record> findWorker(payroll::PayrollSession& session,
                                          const BuildContext& context) {
    return firstWorker(session, context, workerSelect(session) + workerTables + workerFilter);
}

// Adds the columns of the schedule that FP_C13 points to. The extra join has to sit between the
// tables and the WHERE clause, and as an inner join it finds no worker when FP_C13 matches no
// FOLHORAR row.
std::optional<payroll::Record> findWorkerWithSchedule(payroll::PayrollSession& session,
                                                      const BuildContext& context) {
    return firstWorker(session, context,
                       workerSelect(session) + ", H_ENT, H_IN1, H_IN2, H_SAI" + workerTables +
                           " INNER JOIN FOLHORAR ON H_COD = FP_C13" + workerFilter);
}

// Gives 0 when the company has no FOLPARAM row, so a caller has to take 0 as "no month" and not as
// a value to send.
std::int64_t collectiveAgreementMonth(payroll::PayrollSession& session,
                                      const std::string& companyCode) {
    const auto parameters =
        payroll::Query(session, "SELECT P_DTBASE FROM FOLPARAM WHERE P_EMP = :company")
            .bind(companyCode)
            .first();
    return parameters ? integerOf(*parameters, "P_DTBASE") : 0;
}

// Finds the one union whose CNPJ is sent. Rows with S_PRE 'S' are split into those of the worker's
// company and those with a blank S_EMP, which serve any company; rows of another company are
// dropped. Exactly one candidate must remain, and with none or several the build is refused, since
// nothing in the rows tells which one applies.
std::string categoryUnionCnpj(payroll::PayrollSession& session, const payroll::Record& worker) {
    const std::string& company = worker.text("FP_EMP");
    std::vector<payroll::Record> own;
    std::vector<payroll::Record> shared;
    for (payroll::Record& row :
         payroll::Query(session, "SELECT S_COD, S_CNPJ, " +
                                     payroll::optionalColumn(session, "FOLSINDI", "S_EMP") +
                                     " FROM FOLSINDI WHERE S_PRE = 'S' ORDER BY S_COD")
             .records()) {
        const std::string rowCompany = trimmed(row.text("S_EMP"));
        if (rowCompany == company) {
            own.push_back(std::move(row));
        } else if (rowCompany.empty()) {
            shared.push_back(std::move(row));
        }
    }
    // The company's own unions take precedence: with one own row and two shared ones, the own row
    // is used and the shared ones do not count as duplicates.
    const std::vector<payroll::Record>& candidates = own.empty() ? shared : own;
    const std::string record = recordOf(worker);
    if (candidates.empty()) {
        throw BuildRefused(record +
                           ": nenhum sindicato da categoria (S_PRE \"S\") cadastrado para "
                           "a empresa " +
                           company + ".");
    }
    if (candidates.size() > 1) {
        // Lists the code of each candidate, in the query's S_COD order, so the message shows which
        // rows compete.
        std::string codes;
        for (const payroll::Record& row : candidates) {
            codes += (codes.empty() ? "" : ", ") + row.text("S_COD");
        }
        throw BuildRefused(record +
                           ": mais de um sindicato da categoria (S_PRE \"S\") para a "
                           "empresa " +
                           company + " (" + codes + ").");
    }
    const payroll::Record& categoryUnion = candidates.front();
    return cnpjDigits(categoryUnion.text("S_CNPJ"), "Sindicato " + categoryUnion.text("S_COD"),
                      "CNPJ (S_CNPJ)");
}

// Loads the dependants that count for the family allowance (D_DSF) or the income tax (D_DIR); the
// query leaves the others out. One incomplete row refuses the whole build through dependantOf, so
// no dependant is dropped silently.
std::vector<Dependant> declaredDependants(payroll::PayrollSession& session,
                                          const payroll::Record& worker) {
    // The dependants of the worker's own company: one code can exist in two companies.
    payroll::Query query(session,
                         "SELECT D_NOM, D_NAS, D_CPF, D_PAR, D_DIR, D_DSF, D_INCAPAZ FROM FOLDEPEN "
                         "WHERE D_EMP = :company AND D_COD = :worker AND (D_DSF = 'S' OR D_DIR = "
                         "'S') ORDER BY D_EMP, D_COD, D_SEQ");
    query.bind(worker.text("FP_EMP")).bind(worker.text("FP_COD"));

    std::vector<Dependant> dependants;
    for (const payroll::Record& row : query.records()) {
        dependants.push_back(dependantOf(row, worker));
    }
    return dependants;
}

// Reads the house number out of the street text, after its last comma: "RUA A, 1200A FUNDOS" gives
// "1200A". Without a comma, or when the text after it does not begin with a digit, the result is
// "S/N".
std::string houseNumber(std::string_view street) {
    const std::size_t comma = street.rfind(',');
    if (comma == std::string_view::npos) return "S/N";
    const std::string after = trimmed(street.substr(comma + 1));
    if (after.empty() || std::isdigit(static_cast<unsigned char>(after.front())) == 0) {
        return "S/N";
    }
    // The number and what the street text puts right after it ("1200A").
    const std::string number = after.substr(0, after.find_first_of(" \t"));
    // A longer number is cut to its first ten characters, not refused.
    return number.substr(0, longestHouseNumber);
}

// Street, CEP, municipality and state are required and refuse the build when blank, while the
// street type and the district are passed on even when empty. The street text is used twice: whole
// as dscLograd, and as the source of nrLograd.
void fillAddress(esocial::ValueGroup& brasil, const payroll::Record& worker) {
    const std::string record = recordOf(worker);
    const std::string street = requiredWorkerText(worker, "FP_LOG", "logradouro (FP_LOG)");
    if (isBlankColumn(worker, "FP_CEP")) refuseMissingValue(record, "CEP (FP_CEP)");
    const std::string municipalityField = "código do município (FP_END_MUN)";
    const std::string municipality = requiredWorkerText(worker, "FP_END_MUN", municipalityField);
    // The code must be seven digits and nothing else: "1234567" passes, while "123456" and
    // "12.34567" are refused. The conversion to an integer further down therefore gets digits
    // alone.
    if (digitsOf(municipality) != municipality || municipality.size() != 7) {
        refuseUncodedValue(record, municipalityField, municipality);
    }
    brasil.set("tpLograd", trimmed(worker.text("FP_TLOG")))
        .set("dscLograd", street)
        .set("nrLograd", houseNumber(street))
        .set("bairro", trimmed(worker.text("FP_BAI")))
        .set("cep", cepDigits(worker.text("FP_CEP"), record, "CEP (FP_CEP)"))
        .set("codMunic", zeroPrefixedInteger(municipality))
        .set("uf", requiredWorkerText(worker, "FP_EST", "UF do endereço (FP_EST)"));
}

// Both tests come before the group is requested, so a worker not marked in FP_DEF, or whose
// FP_DEFICIENCIA maps to no flag, leaves the parent untouched.
void fillDeficiency(esocial::ValueGroup& parent, const payroll::Record& worker) {
    if (!isYes(worker.text("FP_DEF"))) return;
    const auto flag = deficiencyFlag(worker.text("FP_DEFICIENCIA"));
    if (!flag) return;
    esocial::ValueGroup& deficiency = parent.group("infoDeficiencia");
    // Every flag in the list is sent, "S" for the one that matches and "N" for the rest, so a
    // worker declares a single kind of deficiency.
    for (const std::string_view name : deficiencyFlags) {
        deficiency.set(name, name == *flag ? "S" : "N");
    }
    deficiency.set("infoCota", "S");
}

// The blank test keeps a missing value from being read as a number: 0 gives "M" and any other
// number gives "F".
std::string workerSex(const payroll::Record& worker) {
    if (isBlankColumn(worker, "FP_C16")) refuseMissingValue(recordOf(worker), "sexo (FP_C16)");
    return integerOf(worker, "FP_C16") == 0 ? "M" : "F";
}

// Takes the date of the event, not of the build, so an event about an earlier day may still carry
// the uninformed code even when it is built later.
std::int64_t workerRace(const payroll::Record& worker, const esocial::Date& eventDate) {
    constexpr std::string_view field = "raça/cor (FP_COR)";
    const std::int64_t race = requiredCode(worker, "FP_COR", field, raceCode);
    // The negated comparison means "on or after": the first day itself is already refused, the day
    // before it still passes.
    if (race == uninformedRace && !(eventDate < firstDayWithoutUninformedRace)) {
        throw BuildRefused(recordOf(worker) + ": a " + std::string(field) +
                           " \"não informada\" não é aceita pelo eSocial a partir de 22/04/2024; "
                           "informe a raça/cor declarada pelo trabalhador.");
    }
    return race;
}

std::string workerEducation(const payroll::Record& worker) {
    return requiredCode(worker, "FP_C15", "grau de instrução (FP_C15)", educationCode);
}

// A blank FP_C17 gives no value and no refusal, unlike race and education, so the caller can leave
// the field out.
std::optional<std::int64_t> workerMaritalStatus(const payroll::Record& worker) {
    if (isBlankColumn(worker, "FP_C17")) return std::nullopt;
    return maritalStatusCode(integerOf(worker, "FP_C17"));
}

std::string workerNationality(const payroll::Record& worker) {
    constexpr std::string_view field = "país de nacionalidade (FP_PAIS)";
    const std::string country = requiredWorkerText(worker, "FP_PAIS", field);
    if (digitsOf(country) != country) refuseUncodedValue(recordOf(worker), field, country);
    // Pads with zeros to three digits: "5" becomes "005" and "105" stays as it is. The min keeps
    // the unsigned subtraction from wrapping around when the code has more than three digits; such
    // a code is returned unchanged.
    return std::string(3 - std::min<std::size_t>(3, country.size()), '0') + country;
}

// Accepts the code with or without its mask, since only the digits count: "2521-05" gives
// "252105". The refusal quotes the text as the payroll holds it, so the user can recognise it.
std::string workerCbo(const payroll::Record& worker) {
    constexpr std::string_view field = "CBO (FP_CBO)";
    const std::string masked = requiredWorkerText(worker, "FP_CBO", field);
    const std::string digits = digitsOf(masked);
    if (digits.size() != cboDigits) {
        throw BuildRefused(recordOf(worker) + ": o " + std::string(field) + " \"" + masked +
                           "\" não tem 6 dígitos.");
    }
    return digits;
}

esocial::Date requiredWorkerDate(const payroll::Record& worker, std::string_view column,
                                 std::string_view field) {
    if (isBlankColumn(worker, column)) refuseMissingValue(recordOf(worker), field);
    return dateOf(worker, column);
}

// Returns the trimmed text, so callers can compare and measure it without surrounding spaces.
std::string requiredWorkerText(const payroll::Record& worker, std::string_view column,
                               std::string_view field) {
    const std::string text = trimmed(worker.text(column));
    if (text.empty()) refuseMissingValue(recordOf(worker), field);
    return text;
}

// The category alone decides. fillApprentice does not repeat this test, so its caller has to make
// it.
bool isApprentice(const payroll::Record& worker) { return worker.text("FP_CAT") == "103"; }

// The qualifying entity is required, and a blank one refuses the build before the aprend group is
// requested. The place of practice is optional: cnpjPrat is set only when FP_APR_PRA is filled.
void fillApprentice(esocial::ValueGroup& celetista, const payroll::Record& worker) {
    const std::string record = recordOf(worker);
    constexpr std::string_view entityField =
        "CNPJ da entidade qualificadora do aprendiz "
        "(FP_APR_ENT)";
    const std::string entity = requiredWorkerText(worker, "FP_APR_ENT", entityField);
    esocial::ValueGroup& aprend = celetista.group("aprend");
    aprend.set("indAprend", std::int64_t{1})
        .set("cnpjEntQual", cnpjDigits(entity, record, entityField));
    const std::string practice = trimmed(worker.text("FP_APR_PRA"));
    if (!practice.empty()) {
        aprend.set("cnpjPrat",
                   cnpjDigits(practice, record,
                              "CNPJ do estabelecimento da prática do aprendiz (FP_APR_PRA)"));
    }
}

// F_REGIME belongs to the job joined through FP_FUN, so workers of one job share it, although a
// refusal names the worker.
std::int64_t workingTimeRegime(const payroll::Record& worker) {
    return requiredCode(worker, "F_REGIME", "regime de jornada (F_REGIME)", workingTimeRegimeCode);
}

}  // namespace builders
