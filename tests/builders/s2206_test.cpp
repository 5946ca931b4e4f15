/*
 * Checks how S-2206 contract changes are built from the worker's row and the rows around it, such
 * as job, schedule and union. A test inserts these rows, sets the context where company or
 * agreement matters, and only then builds with a description that starts with the change date.
 * Successful builds return a document through validDocument, whose elements are compared one by
 * one. Refusals go through fixture.build and are judged by the exact messages and an empty
 * prepare(). Layout differences are covered by loops over versionsWithSchema, and the other rules
 * are tested on one layout.
 */
#include <gtest/gtest.h>

#include "builders/worker_rows.h"
#include "support/builder_fixture.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::elementText;
using test_support::insertWorker;
using test_support::insertWorkerSurroundings;
using test_support::PayrollRow;
using test_support::SurroundingChanges;
using test_support::validDocument;

// Used where the layout is not the subject of the test. It is recent enough for the apprentice
// group, so the apprentice cases below must supply the qualifying entity.
constexpr auto currentVersion = TVersaoeSocial::veS01_02_00;
// The date before the parentheses becomes dtAlteracao and, in the S layouts, dtEf as well:
// 20/05/2024 is expected as 2024-05-20 in both.
constexpr const char* changeText = "20/05/2024 (Salario Atual)";

// Carries only the backend parameter; rows, context and messages live in the BuilderFixture that
// each test body creates, so tests can run in any order.
class S2206Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// Sets the baseline for the tests that follow: with the default rows the regime is 1, the salary
// 2450.00 with unit 5, and the contract kind 1. Later cases change one input and expect a
// departure from these values.
TEST_P(S2206Test, ContractOfTheWorkerOnTheChangeDateValidatesInEveryLayout) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);

    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2206)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2206", version, changeText);
        EXPECT_EQ(elementText(document, "cpfTrab"), "52998224725");
        EXPECT_EQ(elementText(document, "matricula"), "000123");
        EXPECT_EQ(elementText(document, "dtAlteracao"), "2024-05-20");
        EXPECT_EQ(elementText(document, "tpRegJor"), "1");
        EXPECT_EQ(elementText(document, "dtBase"), "5");
        EXPECT_EQ(elementText(document, "cnpjSindCategProf"), "11222333000181");
        EXPECT_EQ(elementText(document, "codCateg"), "101");
        // Amounts are sent with a decimal point and two places, whatever the locale's habit of
        // writing 2.450,00.
        EXPECT_EQ(elementText(document, "vrSalFx"), "2450.00");
        EXPECT_EQ(elementText(document, "undSalFixo"), "5");
        EXPECT_EQ(elementText(document, "tpContr"), "1");
        EXPECT_EQ(elementText(document, "qtdHrsSem"), "44.00");
        // S layouts carry the effective date, the job's name and the schedule as text; the others
        // are checked for the worker's NIS and the job's code instead.
        if (esocial::isSLayout(version)) {
            EXPECT_EQ(elementText(document, "dtEf"), "2024-05-20");
            EXPECT_EQ(elementText(document, "nmCargo"), "AUXILIAR DE PRODUCAO");
            // One entry for each working day, in the order entry, start of break, end of break,
            // exit. Entries are joined by "- ", with nothing after the last one, so a change in
            // spacing breaks the comparison.
            EXPECT_EQ(elementText(document, "dscJorn"),
                      "Seg Ent 08:00 / IntI 12:00 / IntF 13:00 / Sai 17:00- "
                      "Ter Ent 08:00 / IntI 12:00 / IntF 13:00 / Sai 17:00- "
                      "Qua Ent 08:00 / IntI 12:00 / IntF 13:00 / Sai 17:00- "
                      "Qui Ent 08:00 / IntI 12:00 / IntF 13:00 / Sai 17:00- "
                      "Sex Ent 08:00 / IntI 12:00 / IntF 13:00 / Sai 17:00");
        } else {
            EXPECT_EQ(elementText(document, "nisTrab"), "12056412547");
            EXPECT_EQ(elementText(document, "codCargo"), "010");
        }
    }
}

// Covers the two things that change the shape of dscJorn: breaks without times and jobs that also
// work on Saturday and Sunday.
TEST_P(S2206Test, ScheduleText) {
    struct Case {
        const char* name;
        // Groups the changed fields by surrounding row (job, schedule, union). Designated
        // initializers must follow the order in which the members are declared, hence .job before
        // .schedule.
        SurroundingChanges changes;
        const char* expected;
    };
    // A break time made only of a colon, with or without spaces, counts as not filled, and the
    // IntI and IntF parts are dropped together with their labels. With F_GR "1" the list goes on
    // after Sex with Sab and Dom, which use the same hours.
    const Case cases[] = {
        {"breaks left empty",
         {.schedule = {{"H_IN1", " : "}, {"H_IN2", ""}}},
         "Seg Ent 08:00 / Sai 17:00- Ter Ent 08:00 / Sai 17:00- Qua Ent 08:00 / Sai 17:00- "
         "Qui Ent 08:00 / Sai 17:00- Sex Ent 08:00 / Sai 17:00"},
        {"job working on the weekend",
         {.job = {{"F_GR", "1"}}, .schedule = {{"H_IN1", ":"}, {"H_IN2", ":"}}},
         "Seg Ent 08:00 / Sai 17:00- Ter Ent 08:00 / Sai 17:00- Qua Ent 08:00 / Sai 17:00- "
         "Qui Ent 08:00 / Sai 17:00- Sex Ent 08:00 / Sai 17:00- Sab Ent 08:00 / Sai 17:00- "
         "Dom Ent 08:00 / Sai 17:00"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture, item.changes);
        insertWorker(fixture);
        const std::string document = validDocument(fixture, "S-2206", currentVersion, changeText);
        EXPECT_EQ(elementText(document, "dscJorn"), item.expected);
    }
}

// Salary depends on the selected company as well as on the worker, so a case can change either and
// then reads one element.
TEST_P(S2206Test, SalaryAndContract) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        // Copied into the fixture's context as the company selector's text; it does not change the
        // rows in the payroll.
        const char* companySelector;
        const char* element;
        const char* expected;
    };
    // The day's pay is the monthly salary divided by 30: 2450.00 / 30 = 81.666..., rounded to
    // 81.67, and the unit changes from 5 to 2. The division is not applied when FP_C11 is "0" or
    // another company is selected, so both keep 2450.00. For category 103 the date in FP_D_MENOR1
    // becomes dtTerm, and tpContr changes from 1 to 2.
    const Case cases[] = {
        {"day-paid worker of the company that states the day's pay",
         {},
         "002 - ZORNE INDUSTRIA",
         "vrSalFx",
         "81.67"},
        {"unit of the day's pay", {}, "002 - ZORNE INDUSTRIA", "undSalFixo", "2"},
        {"hour-paid worker of that company",
         {{"FP_C11", "0"}},
         "002 - ZORNE INDUSTRIA",
         "vrSalFx",
         "2450.00"},
        {"monthly pay elsewhere", {}, "001 - EMPRESA TESTE", "vrSalFx", "2450.00"},
        {"apprentice's contract",
         {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}, {"FP_APR_ENT", "33564543000190"}},
         "",
         "dtTerm",
         "2026-02-28"},
        {"apprentice's contract kind",
         {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}, {"FP_APR_ENT", "33564543000190"}},
         "",
         "tpContr",
         "2"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        // Has to be set before validDocument, since the build takes the company from the context.
        fixture.context.companySelectorText = item.companySelector;
        const std::string document = validDocument(fixture, "S-2206", currentVersion, changeText);
        EXPECT_EQ(elementText(document, item.element), item.expected);
    }
}

// The contract keeps the job's working-time regime, as the admission sent it.
TEST_P(S2206Test, WorkingTimeRegimeOfTheJob) {
    test_support::BuilderFixture fixture(GetParam());
    // The job's code is translated: F_REGIME "2" is expected as tpRegJor 3, while the default job
    // gives 1.
    insertWorkerSurroundings(fixture, {.job = {{"F_REGIME", "2"}}});
    insertWorker(fixture);
    const std::string document = validDocument(fixture, "S-2206", currentVersion, changeText);
    EXPECT_EQ(elementText(document, "tpRegJor"), "3");
}

// infoCeletista, with the union's CNPJ, is required of every employee: without the union of the
// category the change is refused, never sent without the group.
TEST_P(S2206Test, WithoutTheUnionOfTheCategoryTheChangeIsRefused) {
    test_support::BuilderFixture fixture(GetParam());
    // The union's row still exists but no longer has S_PRE "S", so the lookup for the category
    // finds nothing; the message quotes the value that was searched for, not the "N" stored here.
    insertWorkerSurroundings(fixture, {.categoryUnion = {{"S_PRE", "N"}}});
    insertWorker(fixture);
    fixture.build("S-2206", test_support::workerCode, currentVersion, changeText);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Funcionário 000123: nenhum sindicato da categoria (S_PRE "
                                       "\"S\") cadastrado para a empresa 001."});
    EXPECT_TRUE(fixture.prepare().empty());
}

// Apprentices are identified in the contract change from S-1.2 on only, with the qualifying
// entity the payroll keeps for them.
TEST_P(S2206Test, ApprenticeGroupFromS0102On) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    // The entity's CNPJ is stored with its mask here, and the document must carry only the 14
    // digits, 33564543000190.
    insertWorker(
        fixture,
        {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}, {"FP_APR_ENT", "33.564.543/0001-90"}});
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2206)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2206", version, changeText);
        // Layouts with an ordinal up to 4 must leave both elements out, even though the worker is
        // an apprentice. The bound depends on the order of the versions and has to move if a
        // layout is added before it.
        const bool withApprentice = esocial::ordinal(version) > 4;
        EXPECT_EQ(elementText(document, "indAprend"), withApprentice ? "1" : "(ausente)");
        EXPECT_EQ(elementText(document, "cnpjEntQual"),
                  withApprentice ? "33564543000190" : "(ausente)");
    }
}

// In MP 936 mode the description starts with the agreement date and the group's percentage.
TEST_P(S2206Test, WorkingTimeReductionIsDatedByTheAgreement) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture, {{"FP_FILTRO", "25"}});
    // The mode must be in the context before the build. Its date is the same day as the one in the
    // description, and the 25 of "(25%)" matches the worker's FP_FILTRO.
    fixture.context.mp936 = {builders::Mp936Mode::Start, esocial::Date{2024, 7, 1}, 60};
    const std::string document =
        validDocument(fixture, "S-2206", currentVersion, "01/07/2024 (25%)");
    EXPECT_EQ(elementText(document, "dtAlteracao"), "2024-07-01");
    // The effective date follows the agreement too, so both dates are 2024-07-01.
    EXPECT_EQ(elementText(document, "dtEf"), "2024-07-01");
}

// A worker the search leaves out is reported as no change found. Unlike in S-2205, the message
// carries no worker code, so it is the same for the three cases.
TEST_P(S2206Test, WorkerNotFoundAddsNoEvent) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
    };
    // The worker's row exists in each case, but one field keeps it from being selected: the
    // situation, a schedule code that matches no schedule row, or a company other than the one
    // being processed.
    const Case cases[] = {
        {"dismissed", {{"FP_CON", "09"}}},
        {"schedule without a row", {{"FP_C13", "777"}}},
        {"other company", {{"FP_EMP", "002"}}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        fixture.build("S-2206", test_support::workerCode, currentVersion, changeText);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Nenhuma Alteração localizada..."});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// Here the worker is found but a value cannot be sent, so the message names the field and its
// content instead of reporting that no change was found.
TEST_P(S2206Test, ValuesThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        const char* message;
    };
    // Salary unit "3" has no counterpart, whereas "0" is accepted above. Category 103 makes the
    // qualifying entity mandatory, so leaving FP_APR_ENT at its default is enough for a refusal.
    // The CBO is counted without its mask: "7842-0" has 5 digits and 6 are needed.
    const Case cases[] = {
        {"CPF of ten digits",
         {{"FP_CIC", "5299822472"}},
         "Funcionário 000123: o CPF (FP_CIC) \"5299822472\" não tem 11 dígitos."},
        {"salary unit outside the table",
         {{"FP_C11", "3"}},
         "Funcionário 000123: o valor \"3\" de unidade do salário (FP_C11) não corresponde a "
         "nenhum código do eSocial."},
        {"apprentice without qualifying entity",
         {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}},
         "Funcionário 000123: o campo CNPJ da entidade qualificadora do aprendiz (FP_APR_ENT) "
         "não está preenchido."},
        {"masked CBO short of a digit",
         {{"FP_CBO", "7842-0"}},
         "Funcionário 000123: o CBO (FP_CBO) \"7842-0\" não tem 6 dígitos."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        fixture.build("S-2206", test_support::workerCode, currentVersion, changeText);
        // The list must hold this message alone, so a value that trips two checks would fail the
        // case.
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// Repeats the suite for each backend that allBackends() returns, with the backend's name in the
// test name so that a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, S2206Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
