/*
 * Parameterised tests that put payroll rows into a backend, build the S-2200 event from them and
 * check what comes out. A test inserts the surrounding rows and the worker through the helpers,
 * naming only the columns that differ from the defaults. Accepted data then goes through
 * validDocument, whose returned text is read element by element. Refused data goes through
 * fixture.build, after which the prompt must hold the exact message and prepare() must return
 * nothing. Table-driven tests make a new fixture per case, so neither rows nor messages pass from
 * one case to the next.
 */
#include <gtest/gtest.h>

#include "builders/worker_rows.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::elementText;
using test_support::insertDependant;
using test_support::insertWorker;
using test_support::insertWorkerSurroundings;
using test_support::PayrollRow;
using test_support::validDocument;

// The layout for tests that build in a single version; the tests that compare layouts loop over
// versions of their own.
constexpr auto currentVersion = TVersaoeSocial::veS01_02_00;

class S2200Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    // GoogleTest runs SetUp before the test body, so the backend is checked before a fixture is
    // made for it.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// The rows are inserted once and the same fixture is built again for each version, so a difference
// between two documents comes from the layout and not from the data.
TEST_P(S2200Test, AdmissionOfTheWorkerValidatesInEveryLayout) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);
    insertDependant(fixture, 1, {});
    insertDependant(fixture, 2, {{"D_NOM", "ANA"}, {"D_DIR", "N"}, {"D_SEX", "1"}});
    // JOSE differs from ANA in having D_DSF "N" besides D_DIR "N". With both off he must stay out
    // of the event, while ANA, with only D_DIR off, still counts as a dependant.
    insertDependant(fixture, 3, {{"D_NOM", "JOSE"}, {"D_DIR", "N"}, {"D_DSF", "N"}});
    const std::string employer = test_support::representativeEmployer().headOffice;

    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2200)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2200", version);
        EXPECT_EQ(elementText(document, "cpfTrab"), "52998224725");
        EXPECT_EQ(elementText(document, "nmTrab"), "MARIA DA CONCEICAO");
        EXPECT_EQ(elementText(document, "sexo"), "F");
        EXPECT_EQ(elementText(document, "racaCor"), "1");
        EXPECT_EQ(elementText(document, "estCiv"), "2");
        EXPECT_EQ(elementText(document, "grauInstr"), "07");
        EXPECT_EQ(elementText(document, "dtNascto"), "1990-01-31");
        EXPECT_EQ(elementText(document, "tpLograd"), "R");
        // The description keeps the whole street text, number included, and nrLograd repeats the
        // part after the comma: "RUA SAO BENTO, 245" gives "245".
        EXPECT_EQ(elementText(document, "dscLograd"), "RUA SAO BENTO, 245");
        EXPECT_EQ(elementText(document, "nrLograd"), "245");
        EXPECT_EQ(elementText(document, "cep"), "01011100");
        EXPECT_EQ(elementText(document, "codMunic"), "3550308");
        // "(ausente)" is what elementText answers for an element the document does not have, so
        // this checks that the group is left out and not that it is empty.
        EXPECT_EQ(elementText(document, "infoDeficiencia"), "(ausente)");
        EXPECT_EQ(elementText(document, "matricula"), "000123");
        EXPECT_EQ(elementText(document, "cadIni"), "N");
        EXPECT_EQ(elementText(document, "dtAdm"), "2024-03-01");
        EXPECT_EQ(elementText(document, "tpRegJor"), "1");
        EXPECT_EQ(elementText(document, "dtBase"), "5");
        EXPECT_EQ(elementText(document, "cnpjSindCategProf"), "11222333000181");
        EXPECT_EQ(elementText(document, "vrSalFx"), "2450.00");
        EXPECT_EQ(elementText(document, "undSalFixo"), "5");
        EXPECT_EQ(elementText(document, "tpContr"), "1");
        // Only the first eight digits, the root of the CNPJ, are compared, so the check holds
        // whether the element carries the root alone or the full number. If the element were
        // absent, the cut "(ausente" would simply not match.
        EXPECT_EQ(elementText(document, "nrInsc").substr(0, 8), employer.substr(0, 8));
        // This worker is of category 101; the apprentice's group is expected only from the
        // category 103 worker tested further down.
        EXPECT_EQ(elementText(document, "aprend"), "(ausente)");
        // Two dependants are declared for a deduction; the first carries the CPF.
        EXPECT_EQ(elementText(document, "cpfDep"), "71460238001");
        // The search runs over the raw text because elementText returns a single value and would
        // not show a further dependant.
        EXPECT_EQ(document.find("JOSE"), std::string::npos);
        // The dependant's sex goes only under the public servants' own regime.
        EXPECT_EQ(elementText(document, "sexoDep"), "(ausente)");
        // The job is checked by name and CBO in the S layouts and by its code in the others, and
        // the working hours follow the same split, so each branch looks at different elements.
        if (esocial::isSLayout(version)) {
            EXPECT_EQ(elementText(document, "nmCargo"), "AUXILIAR DE PRODUCAO");
            EXPECT_EQ(elementText(document, "CBOCargo"), "784205");
            EXPECT_EQ(elementText(document, "codCateg"), "101");
            EXPECT_EQ(elementText(document, "horNoturno"), "N");
            EXPECT_EQ(elementText(document, "dscJorn"), "Conforme escala de revezamento");
        } else {
            EXPECT_EQ(elementText(document, "codCargo"), "010");
            EXPECT_EQ(elementText(document, "codHorContrat"), "001");
        }
    }
}

// The dependant's row still has the default CPF, the one the first test finds in cpfDep. It is
// D_DIR "N" that keeps it out, so the CPF goes only where the income-tax deduction needs it. D_PAR
// "7" becomes tpDep "02", which shows that kinship codes are translated and not copied.
TEST_P(S2200Test, DependantDeclaredOnlyForFamilyAllowanceGoesWithoutCpf) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);
    insertDependant(fixture, 1, {{"D_DIR", "N"}, {"D_INCAPAZ", "S"}, {"D_PAR", "7"}});

    const std::string document = validDocument(fixture, "S-2200", currentVersion);
    EXPECT_EQ(elementText(document, "tpDep"), "02");
    EXPECT_EQ(elementText(document, "cpfDep"), "(ausente)");
    EXPECT_EQ(elementText(document, "depIRRF"), "N");
    EXPECT_EQ(elementText(document, "depSF"), "S");
    EXPECT_EQ(elementText(document, "incTrab"), "S");
}

// The qualifying entity and the practice establishment are the apprentice's, as the payroll
// keeps them, never the employer.
TEST_P(S2200Test, ApprenticeHasAFixedTermAndThePayrollsQualifyingEntity) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    // FP_D_MENOR1 supplies dtTerm and FP_D_CLAUSU supplies clauAssec. Both CNPJs are stored with
    // their mask and must arrive as 14 digits, so "33.564.543/0001-90" becomes "33564543000190".
    // Category 103 also turns tpContr from the default worker's "1" into "2".
    insertWorker(fixture, {{"FP_CAT", "103"},
                           {"FP_D_MENOR1", "2026-02-28"},
                           {"FP_D_CLAUSU", "S"},
                           {"FP_APR_ENT", "33.564.543/0001-90"},
                           {"FP_APR_PRA", "60.701.190/0001-04"}});

    for (const auto version : {TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2200", version);
        EXPECT_EQ(elementText(document, "codCateg"), "103");
        EXPECT_EQ(elementText(document, "tpContr"), "2");
        EXPECT_EQ(elementText(document, "dtTerm"), "2026-02-28");
        EXPECT_EQ(elementText(document, "clauAssec"), "S");
        EXPECT_EQ(elementText(document, "indAprend"), "1");
        EXPECT_EQ(elementText(document, "cnpjEntQual"), "33564543000190");
        EXPECT_EQ(elementText(document, "cnpjPrat"), "60701190000104");
    }

    // Without a practice establishment the group goes without it.
    test_support::BuilderFixture withoutPractice(GetParam());
    // A second fixture is needed because the first already holds a row for this worker, with a
    // practice establishment.
    insertWorkerSurroundings(withoutPractice);
    // FP_APR_PRA and FP_D_CLAUSU are not given here. The entity's CNPJ comes without its mask and
    // must yield the same digits as the masked one above.
    insertWorker(
        withoutPractice,
        {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}, {"FP_APR_ENT", "33564543000190"}});
    const std::string document = validDocument(withoutPractice, "S-2200", currentVersion);
    EXPECT_EQ(elementText(document, "cnpjEntQual"), "33564543000190");
    EXPECT_EQ(elementText(document, "cnpjPrat"), "(ausente)");
}

// The worker's codes and texts as the admission sends them, one change of the worker at a time.
struct MappingCase {
    // Passed to SCOPED_TRACE, so a failure tells which row of the table it came from.
    const char* name;
    // Laid over the default worker. Columns not named here keep values that validate, so the case
    // tests its own change alone.
    PayrollRow workerChanges;
    const char* element;
    // "(ausente)" where the change must make the element disappear.
    const char* expected;
};

// Payroll codes and event codes are different numbers: race "3" goes as "4", education "0" as "01"
// and "11" as "12", salary unit "0" as "1". Digits inside a street name do not count as the house
// number, so "RUA 25 DE MARCO, 1200" gives "1200" and "RUA 25 DE MARCO 100" gives "S/N". A
// deficiency code outside the table, such as "0" or "7", drops the group and the worker is still
// sent, whereas an unknown race or education code refuses the worker in a later test.
const MappingCase mappingCases[] = {
    {"race 3", {{"FP_COR", "3"}}, "racaCor", "4"},
    {"race 0", {{"FP_COR", "0"}}, "racaCor", "5"},
    // "Not informed" is taken for admissions before 2024-04-22.
    {"race not informed on 2024-04-21",
     {{"FP_COR", "5"}, {"FP_D11", "2024-04-21"}},
     "racaCor",
     "6"},
    {"marital status 3", {{"FP_C17", "3"}}, "estCiv", "3"},
    // Marital status is optional: a code without one, or none, goes without it.
    {"marital status 2", {{"FP_C17", "2"}}, "estCiv", "(ausente)"},
    {"no marital status", {{"FP_C17", ""}}, "estCiv", "(ausente)"},
    {"education 0", {{"FP_C15", "0"}}, "grauInstr", "01"},
    {"education 11", {{"FP_C15", "11"}}, "grauInstr", "12"},
    {"male", {{"FP_C16", "0"}}, "sexo", "M"},
    {"nationality of the payroll", {{"FP_PAIS", "245"}}, "paisNac", "245"},
    {"CBO with its mask", {{"FP_CBO", "7823-05"}}, "CBOCargo", "782305"},
    {"salary per hour", {{"FP_C11", "0"}}, "undSalFixo", "1"},
    {"salary per day", {{"FP_C11", "1"}}, "undSalFixo", "2"},
    // The house number is the one after the street text's last comma, as the payroll keeps it.
    {"number in the street name", {{"FP_LOG", "RUA 25 DE MARCO, 1200"}}, "nrLograd", "1200"},
    {"number with a letter", {{"FP_LOG", "AV 9 DE JULHO, 35B"}}, "nrLograd", "35B"},
    {"number in the name only", {{"FP_LOG", "RUA 25 DE MARCO 100"}}, "nrLograd", "S/N"},
    {"street without number", {{"FP_LOG", "RUA SEM NUMERO"}}, "nrLograd", "S/N"},
    {"street marked without number", {{"FP_LOG", "RUA DO ROSARIO S/N"}}, "nrLograd", "S/N"},
    {"comma without number", {{"FP_LOG", "RUA DO ROSARIO, FUNDOS"}}, "nrLograd", "S/N"},
    {"auditory deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "2"}}, "defAuditiva", "S"},
    {"quota with a deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "6"}}, "infoCota", "S"},
    {"other flags of a deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "6"}}, "defFisica", "N"},
    {"deficiency code 0",
     {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "0"}},
     "infoDeficiencia",
     "(ausente)"},
    {"deficiency code outside the table",
     {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "7"}},
     "infoDeficiencia",
     "(ausente)"},
    {"deficiency not flagged",
     {{"FP_DEF", "N"}, {"FP_DEFICIENCIA", "3"}},
     "infoDeficiencia",
     "(ausente)"},
    {"CPF without mask", {{"FP_CIC", "52998224725"}}, "cpfTrab", "52998224725"},
    {"CPF with blanks", {{"FP_CIC", "529 982 247 25"}}, "cpfTrab", "52998224725"},
    {"CEP without mask", {{"FP_CEP", "01011100"}}, "cep", "01011100"},
    {"CEP with hyphen only", {{"FP_CEP", "01011-100"}}, "cep", "01011100"},
};

TEST_P(S2200Test, WorkerCodesAndTexts) {
    for (const MappingCase& mapping : mappingCases) {
        SCOPED_TRACE(mapping.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, mapping.workerChanges);
        const std::string document = validDocument(fixture, "S-2200", currentVersion);
        // elementText returns a std::string, so the comparison with the const char* is by content
        // and not by pointer.
        EXPECT_EQ(elementText(document, mapping.element), mapping.expected);
    }
}

// Covers values that come from the rows around the worker: the job, the company parameters and the
// union. An empty P_DTBASE only leaves dtBase out; it does not refuse the worker as an empty race
// does.
TEST_P(S2200Test, JobRegimeAndCompanyParameters) {
    struct Case {
        const char* name;
        // Designated initialisers set one group of changes per case, and the groups not named stay
        // empty, which means the default rows.
        test_support::SurroundingChanges changes;
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        {"regime 3", {.job = {{"F_REGIME", "3"}}}, "tpRegJor", "4"},
        {"base month of the company", {.parameters = {{"P_DTBASE", "11"}}}, "dtBase", "11"},
        {"no base month", {.parameters = {{"P_DTBASE", ""}}}, "dtBase", "(ausente)"},
        {"union CNPJ without mask",
         {.categoryUnion = {{"S_CNPJ", "11222333000181"}}},
         "cnpjSindCategProf",
         "11222333000181"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture, item.changes);
        insertWorker(fixture);
        const std::string document = validDocument(fixture, "S-2200", currentVersion);
        EXPECT_EQ(elementText(document, item.element), item.expected);
    }
}

// The row exists in each case but does not match what is asked for. Consolidation widens the
// search to other companies, not to other codes: "000124" is not found even with the flag at "S",
// and a worker of company "002" is not found with it at "N".
TEST_P(S2200Test, WorkerNotFoundAddsNoEvent) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        const char* consolidation;
    };
    const Case cases[] = {
        {"dismissed", {{"FP_CON", "09"}}, "N"},
        {"other company", {{"FP_EMP", "002"}}, "N"},
        {"other code", {{"FP_COD", "000124"}}, "S"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        // The flag has to be in the context before build runs, since the search for the worker
        // depends on it.
        fixture.context.consolidationFlag = item.consolidation;
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        // Comparing the whole vector demands exactly one message, so a repeated or additional one
        // fails too.
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Nenhum Funcionário localizado."});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// The counterpart of the "other company" case above: the same change of FP_EMP, now with the flag
// at "S", finds the worker.
TEST_P(S2200Test, ConsolidationFindsTheWorkerOfAnotherCompany) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture, {{"FP_EMP", "002"}});
    // The dependant's row must name the worker's company as well, because dependants are matched
    // by company and code together.
    insertDependant(fixture, 1, {{"D_EMP", "002"}});
    // The same code in company "001" is another worker's: its dependant is not this one's.
    insertDependant(fixture, 2, {{"D_NOM", "OUTRO DEPENDENTE"}, {"D_CPF", "111.444.777-35"}});
    fixture.context.consolidationFlag = "S";
    const std::string document = validDocument(fixture, "S-2200", currentVersion);
    EXPECT_EQ(elementText(document, "nmDep"), "LUCAS DE SOUZA");
    // elementTexts returns the values of every nmDep in the document, so this also proves that the
    // other worker's dependant was not added after the right one.
    EXPECT_EQ(test_support::elementTexts(document, "nmDep"),
              std::vector<std::string>{"LUCAS DE SOUZA"});
}

// Values the event cannot carry as they are stop the admission with a message naming the
// worker (or the union) and the field.
TEST_P(S2200Test, ValuesThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        // Empty means that no dependant is inserted, so a case about a dependant has to name at
        // least one column.
        PayrollRow dependant;
        const char* message;
    };
    // Length is judged on the digits left once the mask is removed: "529.982.247-2" has 10,
    // "01011-1000" has 9, "714.602" has 6 and "7823-0" has 5. The message still quotes the text as
    // the payroll holds it. Some cases sit just past an accepted value of the mapping table:
    // education "12" is refused where "11" passes, and race "5" is refused for an admission on
    // 2024-04-22 where 2024-04-21 passes.
    const Case cases[] = {
        {"CPF short of a digit",
         {{"FP_CIC", "529.982.247-2"}},
         {},
         "Funcionário 000123: o CPF (FP_CIC) \"529.982.247-2\" não tem 11 dígitos."},
        {"CEP with a digit too many",
         {{"FP_CEP", "01011-1000"}},
         {},
         "Funcionário 000123: o CEP (FP_CEP) \"01011-1000\" não tem 8 dígitos."},
        {"CPF of a dependant",
         {},
         {{"D_CPF", "714.602"}},
         "Funcionário 000123: o CPF do dependente LUCAS DE SOUZA (D_CPF) \"714.602\" não tem 11 "
         "dígitos."},
        {"salary unit outside the table",
         {{"FP_C11", "7"}},
         {},
         "Funcionário 000123: o valor \"7\" de unidade do salário (FP_C11) não corresponde a "
         "nenhum código do eSocial."},
        // Codes outside the tables and empty columns are never sent as a code of our choosing.
        {"race outside the table",
         {{"FP_COR", "9"}},
         {},
         "Funcionário 000123: o valor \"9\" de raça/cor (FP_COR) não corresponde a nenhum "
         "código do eSocial."},
        {"no race",
         {{"FP_COR", ""}},
         {},
         "Funcionário 000123: o campo raça/cor (FP_COR) não "
         "está preenchido."},
        {"race not informed from 2024-04-22",
         {{"FP_COR", "5"}, {"FP_D11", "2024-04-22"}},
         {},
         "Funcionário 000123: a raça/cor (FP_COR) \"não informada\" não é aceita pelo eSocial a "
         "partir de 22/04/2024; informe a raça/cor declarada pelo trabalhador."},
        {"education outside the table",
         {{"FP_C15", "12"}},
         {},
         "Funcionário 000123: o valor \"12\" de grau de instrução (FP_C15) não corresponde a "
         "nenhum código do eSocial."},
        {"no education",
         {{"FP_C15", ""}},
         {},
         "Funcionário 000123: o campo grau de instrução (FP_C15) não está preenchido."},
        {"no sex",
         {{"FP_C16", ""}},
         {},
         "Funcionário 000123: o campo sexo (FP_C16) não está "
         "preenchido."},
        {"no municipality",
         {{"FP_END_MUN", ""}},
         {},
         "Funcionário 000123: o campo código do município (FP_END_MUN) não está preenchido."},
        {"no nationality",
         {{"FP_PAIS", ""}},
         {},
         "Funcionário 000123: o campo país de nacionalidade (FP_PAIS) não está preenchido."},
        {"CBO short of a digit",
         {{"FP_CBO", "7823-0"}},
         {},
         "Funcionário 000123: o CBO (FP_CBO) \"7823-0\" não tem 6 dígitos."},
        {"apprentice without qualifying entity",
         {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}},
         {},
         "Funcionário 000123: o campo CNPJ da entidade qualificadora do aprendiz (FP_APR_ENT) "
         "não está preenchido."},
        {"dependant without kinship",
         {},
         {{"D_PAR", ""}},
         "Funcionário 000123: o campo parentesco do dependente LUCAS DE SOUZA (D_PAR) não está "
         "preenchido."},
        {"kinship outside the table",
         {},
         {{"D_PAR", "13"}},
         "Funcionário 000123: o valor \"13\" de parentesco do dependente LUCAS DE SOUZA (D_PAR) "
         "não corresponde a nenhum código do eSocial."},
        {"kinship the layouts take only described",
         {},
         {{"D_PAR", "8"}},
         "Funcionário 000123: o parentesco do dependente LUCAS DE SOUZA (D_PAR) \"8\" só pode ir "
         "ao eSocial com a descrição da dependência, que a folha não guarda."},
        {"income-tax dependant without CPF",
         {},
         {{"D_CPF", ""}},
         "Funcionário 000123: o campo CPF do dependente LUCAS DE SOUZA (D_CPF) não está "
         "preenchido."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        if (!item.dependant.empty()) insertDependant(fixture, 1, item.dependant);
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        // One message exactly: each case breaks one value, and the refusal must not bring further
        // complaints with it.
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        // A refused worker must leave nothing behind to be sent, not even an event with the bad
        // field missing.
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// The same refusals, caused by rows other than the worker's. The message begins with the record to
// be corrected, so a malformed CNPJ names union 002 and not the worker.
TEST_P(S2200Test, UnionAndRegimeThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        test_support::SurroundingChanges changes;
        const char* message;
    };
    // "11.222.333/0001" has 12 digits where 14 are needed. In the last two cases the union's row
    // is still in the table, but S_PRE "N" or S_EMP "002" rules it out for company 001, and both
    // end in the same message as having no union.
    const Case cases[] = {
        {"regime outside the table",
         {.job = {{"F_REGIME", "4"}}},
         "Funcionário 000123: o valor \"4\" de regime de jornada (F_REGIME) não corresponde a "
         "nenhum código do eSocial."},
        {"union CNPJ short of digits",
         {.categoryUnion = {{"S_CNPJ", "11.222.333/0001"}}},
         "Sindicato 002: o CNPJ (S_CNPJ) \"11.222.333/0001\" não tem 14 dígitos."},
        // infoCeletista, which carries the union's CNPJ, is required of every employee.
        {"no union of the category",
         {.categoryUnion = {{"S_PRE", "N"}}},
         "Funcionário 000123: nenhum sindicato da categoria (S_PRE \"S\") cadastrado para a "
         "empresa 001."},
        {"union of another company's category",
         {.categoryUnion = {{"S_EMP", "002"}}},
         "Funcionário 000123: nenhum sindicato da categoria (S_PRE \"S\") cadastrado para a "
         "empresa 001."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture, item.changes);
        insertWorker(fixture);
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// The union of the category is the worker's company's: its own first, else the one kept for
// every company; never whichever row the table returns first.
TEST_P(S2200Test, TheUnionOfTheCategoryIsTheWorkersCompanys) {
    struct Case {
        const char* name;
        // Inserted besides the default union of the surroundings, which has code 002 and is kept
        // for every company.
        test_support::PayrollRow otherUnion;
        const char* cnpjSindCategProf;  // empty: refused with `message`
        // Used only when cnpjSindCategProf is empty; otherwise it stays empty and is not read.
        const char* message;
    };
    // With a union of company 001 present, its CNPJ wins over the default union's. A union of
    // company 002 is passed over, so the default's "11222333000181" is sent. Leaving S_EMP out
    // makes the new union one for every company too; the two then rank equally, and the worker is
    // refused with both codes listed instead of one being picked.
    const Case cases[] = {
        {"a union of the company's own",
         {{"S_COD", "001"}, {"S_CNPJ", "33.000.167/0001-01"}, {"S_PRE", "S"}, {"S_EMP", "001"}},
         "33000167000101",
         ""},
        {"another company's union",
         {{"S_COD", "001"}, {"S_CNPJ", "33.000.167/0001-01"}, {"S_PRE", "S"}, {"S_EMP", "002"}},
         "11222333000181",
         ""},
        {"two unions for every company",
         {{"S_COD", "001"}, {"S_CNPJ", "33.000.167/0001-01"}, {"S_PRE", "S"}},
         "",
         "Funcionário 000123: mais de um sindicato da categoria (S_PRE \"S\") para a empresa 001 "
         "(001, 002)."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        // Inserted before the surroundings so that this union comes ahead of the default one, by
        // insertion and by code. A lookup that took the first row would then send the wrong CNPJ
        // in the second case.
        fixture.insert("FOLSINDI", item.otherUnion);
        insertWorkerSurroundings(fixture);
        insertWorker(fixture);
        // A refusal yields no document to read, so the case is checked through build and ends
        // here, before validDocument.
        if (std::string(item.cnpjSindCategProf).empty()) {
            fixture.build("S-2200", test_support::workerCode, currentVersion);
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
            EXPECT_TRUE(fixture.prepare().empty());
            continue;
        }
        const std::string document = validDocument(fixture, "S-2200", currentVersion);
        EXPECT_EQ(elementText(document, "cnpjSindCategProf"), item.cnpjSindCategProf);
    }
}

// Runs every test above once per backend. GoogleTest needs the generated names to be unique and
// made of ASCII letters, digits or underscores, so backendName has to keep to that for any backend
// added.
INSTANTIATE_TEST_SUITE_P(Backends, S2200Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
