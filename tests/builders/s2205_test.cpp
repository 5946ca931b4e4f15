/*
 * Checks how S-2205 events are built from payroll rows, from the stored worker to the elements of
 * the finished document. A test fills a BuilderFixture with the surrounding rows, the worker and,
 * where needed, a dependant, and then builds with a description that carries the change date. Data
 * that can be sent goes through validDocument, and single elements are read back with elementText.
 * Data that must be refused goes through fixture.build, after which the prompt's messages and the
 * result of prepare() are compared. Rows have to be inserted before the build, and the tests are
 * repeated for the backends listed at the end.
 */
#include <gtest/gtest.h>

#include "builders/worker_rows.h"
#include "support/builder_fixture.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::elementText;
using test_support::insertDependant;
using test_support::insertWorker;
using test_support::insertWorkerSurroundings;
using test_support::PayrollRow;
using test_support::validDocument;

// Layout for the tests that look at a single rule; the first test goes through the layouts from
// versionsWithSchema instead.
constexpr auto currentVersion = TVersaoeSocial::veS01_02_00;
// The description of the pending list: the change date and the fields changed on it.
constexpr const char* changeText = "15/06/2024 (Logradouro)(Nome)";

// Parameterized by backend, so a TEST_P body gets its backend from GetParam() and passes it to the
// fixture it creates. The class holds no data, which keeps rows and messages from being shared
// between tests.
class S2205Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    // Runs before the test body, so the backend requirement is dealt with before a BuilderFixture
    // is created for it.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// The rows are inserted once and the event is then built again for each layout from the same
// fixture, so a difference between layouts can only come from the version passed in.
TEST_P(S2205Test, CurrentDataOfTheWorkerOnTheChangeDateValidatesInEveryLayout) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    // These two fields drive the deficiency checks below: with code 2, defAuditiva becomes S and
    // defFisica stays N, while infoCota is S.
    insertWorker(fixture, {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "2"}});
    // The change log's values are only shown in the list; the event sends the current data.
    fixture.insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                                      {"AF_REG", "S-2205"},
                                      {"AF_ESOCIAL_STA", "0"},
                                      {"AF_COD", test_support::workerCode},
                                      {"AF_CAMPO", "Nome"},
                                      {"AF_ANT", "MARIA DA SILVA"},
                                      {"AF_NOV", "MARIA SOUZA"}});
    insertDependant(fixture, 1, {{"D_DIR", "N"}, {"D_SEX", "1"}, {"D_NOM", "ANA"}});

    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2205)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2205", version, changeText);
        EXPECT_EQ(elementText(document, "cpfTrab"), "52998224725");
        // The day comes first in the description: 15/06/2024 has to arrive as 2024-06-15.
        EXPECT_EQ(elementText(document, "dtAlteracao"), "2024-06-15");
        // Neither the old nor the new name of the change log row inserted above, which shows that
        // the name was read from the worker's row.
        EXPECT_EQ(elementText(document, "nmTrab"), "MARIA DA CONCEICAO");
        EXPECT_EQ(elementText(document, "racaCor"), "1");
        EXPECT_EQ(elementText(document, "estCiv"), "2");
        EXPECT_EQ(elementText(document, "grauInstr"), "07");
        EXPECT_EQ(elementText(document, "dscLograd"), "RUA SAO BENTO, 245");
        // The house number as the street text keeps it, as the admission sends it.
        EXPECT_EQ(elementText(document, "nrLograd"), "245");
        EXPECT_EQ(elementText(document, "cep"), "01011100");
        // The deficiency counts towards the quota, as the admission declared it.
        EXPECT_EQ(elementText(document, "defAuditiva"), "S");
        EXPECT_EQ(elementText(document, "defFisica"), "N");
        EXPECT_EQ(elementText(document, "infoCota"), "S");
        // Every dependant carries its CPF; the sex only under the public servants' own regime.
        EXPECT_EQ(elementText(document, "cpfDep"), "71460238001");
        EXPECT_EQ(elementText(document, "depIRRF"), "N");
        // The dependant has D_SEX filled, so the absence comes from the builder's rule and not
        // from missing data. The text "(ausente)" is what elementText is expected to give for an
        // element the document lacks.
        EXPECT_EQ(elementText(document, "sexoDep"), "(ausente)");
        // The two families of layouts identify the worker differently, so each branch checks an
        // element that belongs to its own family.
        if (esocial::isSLayout(version)) {
            EXPECT_EQ(elementText(document, "paisNac"), "105");
        } else {
            EXPECT_EQ(elementText(document, "nisTrab"), "12056412547");
        }
    }
}

// Payroll codes are translated, not copied, and a marital status without a counterpart leaves the
// element out instead of falling back to some code. Each case changes one worker field and reads
// one element.
TEST_P(S2205Test, CodesWithoutDefaults) {
    struct Case {
        const char* name;
        // Replaces single fields of the row insertWorker writes by default; fields not named here
        // keep their default.
        PayrollRow workerChanges;
        const char* element;
        const char* expected;
    };
    // Race 0 becomes 5 and education 11 becomes 12, while marital status 5 stays 5. For the house
    // number, "RUA 25 DE MARCO, 1200" gives 1200 because only the text after the last comma
    // counts; without a comma the 25 is part of the street's name and the result is S/N.
    const Case cases[] = {
        {"marital status 2", {{"FP_C17", "2"}}, "estCiv", "(ausente)"},
        {"marital status outside the table", {{"FP_C17", "8"}}, "estCiv", "(ausente)"},
        {"marital status 5", {{"FP_C17", "5"}}, "estCiv", "5"},
        {"race 0", {{"FP_COR", "0"}}, "racaCor", "5"},
        {"education 11", {{"FP_C15", "11"}}, "grauInstr", "12"},
        {"nationality of the payroll", {{"FP_PAIS", "245"}}, "paisNac", "245"},
        {"house number after the last comma",
         {{"FP_LOG", "RUA 25 DE MARCO, 1200"}},
         "nrLograd",
         "1200"},
        {"street without number", {{"FP_LOG", "RUA 25 DE MARCO"}}, "nrLograd", "S/N"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A new fixture for each case keeps one case's worker row from reaching the next.
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        const std::string document = validDocument(fixture, "S-2205", currentVersion, changeText);
        EXPECT_EQ(elementText(document, item.element), item.expected);
    }
}

// "Not informed" as race is taken for changes dated before 2024-04-22 only.
TEST_P(S2205Test, RaceNotInformedFollowsTheChangeDate) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture, {{"FP_COR", "5"}});
    // The last day on which the value is taken: payroll code 5 is sent as racaCor 6.
    const std::string document =
        validDocument(fixture, "S-2205", currentVersion, "21/04/2024 (Nome)");
    EXPECT_EQ(elementText(document, "racaCor"), "6");

    // The same rows one day later, so only the date in the description can cause the refusal.
    fixture.build("S-2205", test_support::workerCode, currentVersion, "22/04/2024 (Nome)");
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{
                  "Funcionário 000123: a raça/cor (FP_COR) \"não informada\" não é aceita pelo "
                  "eSocial a partir de 22/04/2024; informe a raça/cor declarada pelo "
                  "trabalhador."});
    // Nothing may be left to send, although the same worker gave a valid document for the day
    // before.
    EXPECT_TRUE(fixture.prepare().empty());
}

// One bad field refuses the whole event: the message names the worker, the field and the stored
// value, and no document is prepared.
TEST_P(S2205Test, ValuesThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        const char* message;
    };
    // Education 12 is refused here although 11 is accepted and sent as 12, so the table is keyed
    // by the payroll's codes and not by those of eSocial. Masks are dropped before digits are
    // counted: "1011-100" has 7 digits instead of 8, and "529.982.247-XX" has 9 instead of 11. The
    // messages still quote the value as stored.
    const Case cases[] = {
        {"race outside the table",
         {{"FP_COR", "9"}},
         "Funcionário 000123: o valor \"9\" de raça/cor (FP_COR) não corresponde a nenhum "
         "código do eSocial."},
        {"education outside the table",
         {{"FP_C15", "12"}},
         "Funcionário 000123: o valor \"12\" de grau de instrução (FP_C15) não corresponde a "
         "nenhum código do eSocial."},
        {"CEP short of digits",
         {{"FP_CEP", "1011-100"}},
         "Funcionário 000123: o CEP (FP_CEP) \"1011-100\" não tem 8 dígitos."},
        {"CPF with letters",
         {{"FP_CIC", "529.982.247-XX"}},
         "Funcionário 000123: o CPF (FP_CIC) \"529.982.247-XX\" não tem 11 dígitos."},
        {"no race",
         {{"FP_COR", ""}},
         "Funcionário 000123: o campo raça/cor (FP_COR) não está "
         "preenchido."},
        {"no nationality",
         {{"FP_PAIS", ""}},
         "Funcionário 000123: o campo país de nacionalidade (FP_PAIS) não está preenchido."},
        {"no municipality",
         {{"FP_END_MUN", ""}},
         "Funcionário 000123: o campo código do município (FP_END_MUN) não está preenchido."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        fixture.build("S-2205", test_support::workerCode, currentVersion, changeText);
        // Comparing the whole list also fails when a second message appears, so each case has to
        // break exactly one rule.
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

// A dependant the layouts cannot take as the payroll keeps it refuses the change too.
TEST_P(S2205Test, DependantsThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        PayrollRow dependant;
        const char* message;
    };
    // The cases leave D_NOM alone, so the name in the messages is the one insertDependant writes
    // by default and changes with it.
    const Case cases[] = {
        {"kinship the layouts take only described",
         {{"D_PAR", "12"}},
         "Funcionário 000123: o parentesco do dependente LUCAS DE SOUZA (D_PAR) \"12\" só pode "
         "ir ao eSocial com a descrição da dependência, que a folha não guarda."},
        {"income-tax dependant without CPF",
         {{"D_CPF", ""}},
         "Funcionário 000123: o campo CPF do dependente LUCAS DE SOUZA (D_CPF) não está "
         "preenchido."},
        {"dependant without birth date",
         {{"D_NAS", ""}},
         "Funcionário 000123: o campo data de nascimento do dependente LUCAS DE SOUZA (D_NAS) não "
         "está preenchido."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        // The worker keeps the default values, which leaves the dependant as the only reason for a
        // refusal.
        insertWorker(fixture);
        insertDependant(fixture, 1, item.dependant);
        fixture.build("S-2205", test_support::workerCode, currentVersion, changeText);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

TEST_P(S2205Test, WorkerNotFoundNamesTheRecord) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    // The row is there with the expected code, but FP_CON "09" keeps it out of the search, so the
    // builder reports no change found and adds the code in parentheses.
    insertWorker(fixture, {{"FP_CON", "09"}});
    fixture.build("S-2205", test_support::workerCode, currentVersion, changeText);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Nenhuma Alteração localizada. (000123)"});
    EXPECT_TRUE(fixture.prepare().empty());
}

// A description without a change date is no value the event can take: the record is refused,
// named, and the run goes on.
TEST_P(S2205Test, DescriptionWithoutADateRefusesTheRecord) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);
    // The date must be day/month/year and exist in the calendar: "2024-06-15 (Nome)" has the wrong
    // order, and "31/13/2024 (Nome)" has the right shape but a month 13.
    for (const char* text : {"", "2024-06-15 (Nome)", "31/13/2024 (Nome)"}) {
        SCOPED_TRACE(text);
        fixture.build("S-2205", test_support::workerCode, currentVersion, text);
        // ASSERT stops the test here because front() on an empty list is undefined. The count of
        // one in each pass also relies on messages of the previous build being gone, as the
        // fixture is shared by the loop.
        ASSERT_EQ(fixture.prompt.messages.size(), 1u);
        EXPECT_TRUE(fixture.prompt.messages.front().starts_with("Registro 000123"))
            << fixture.prompt.messages.front();
        // Looks at the component's own event list: a refused record must not leave a half-filled
        // S-2205 behind.
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2205.Count(), 0u);
    }
}

// Without this instantiation the TEST_P bodies would not run. The lambda supplies the suffix of
// each test name, which googletest requires to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, S2205Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
