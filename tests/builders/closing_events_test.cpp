/*
 * Checks the events that close a payroll period, S-1280, S-1295, S-1298 and S-1299, from the
 * payroll data to the elements written. A test sets the period in the fixture's context, calls
 * build() for an event and a layout, and then either reads the signed document that prepare()
 * returns or looks at the built event itself. The expectations change with the layout, above all
 * between the 2.x and the S layouts. The whole suite runs once for each backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"

namespace {

using esocial::TTipoEvento;
using esocial::TVersaoeSocial;
using test_support::BuilderFixture;
using test_support::elementText;

// The kind of period decides how the month is written: for the first two, 03/2024 becomes
// indApuracao 1 with perApur 2024-03; for the annual one it becomes indApuracao 2 with the year
// 2024 alone.
constexpr const char* monthly = "Mensal";
constexpr const char* firstInstallment = "1ª Parc 13º + Mensal";
constexpr const char* annual = "Anual (13º)";

class ClosingEventsTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// The spaces around the values are deliberate: the tests expect them gone from the document. The
// area code "11 " and the number " 32223333", for example, must come out joined as 1132223333. The
// default CPF is in its mask, so it raises no alert; other values of cic are for the test of the
// mask.
void insertCompany(BuilderFixture& fixture, const char* cic = "123.456.789-09") {
    fixture.insert("CTBEMPR2", {{"E_CO", "001"},
                                {"E_NO", "EMPRESA DEMONSTRACAO"},
                                {"E_ATIVA2", "S"},
                                {"E_NOC", "  MARIA DA SILVA  "},
                                {"E_CIC", cic},
                                {"E_DDD", "11 "},
                                {"E_TEL", " 32223333"},
                                {"E_EMAIL", " contato@empresa.com.br "}});
}

// The period, the responsible person of the 2.x layouts and the closing flags of every event
// in every layout with its schema; each document valid and signed.
TEST_P(ClosingEventsTest, EveryEventCarriesItsPeriodAndIsValidInEveryLayoutWithItsSchema) {
    // The event code selects what is built, while kind selects the layouts to go through; the two
    // must name the same event. S-1299 has two rows because its period may be monthly or annual.
    struct Case {
        const char* event;
        TTipoEvento kind;
        const char* competenceKind;
        const char* indApuracao;
        const char* perApur;
    };
    const std::vector<Case> cases{
        {"S-1280", TTipoEvento::teS1280, monthly, "1", "2024-03"},
        {"S-1295", TTipoEvento::teS1295, monthly, "1", "2024-03"},
        {"S-1298", TTipoEvento::teS1298, firstInstallment, "1", "2024-03"},
        {"S-1299", TTipoEvento::teS1299, monthly, "1", "2024-03"},
        {"S-1299", TTipoEvento::teS1299, annual, "2", "2024"},
    };
    // One fixture serves every row and layout, so the check for exactly one document below also
    // shows that a build does not add to the one before.
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    fixture.context.period.competence = "03/2024";
    fixture.context.period.payrollRelief = true;
    for (const Case& c : cases) {
        fixture.context.period.kind = c.competenceKind;
        for (const auto version : test_support::versionsWithSchema(c.kind)) {
            SCOPED_TRACE(std::string(c.event) + " " + c.competenceKind + " " +
                         std::string(esocial::versionName(version)));
            fixture.build(c.event, "202403", version);
            // An unexpected message stops the test here with its text. The first message is read
            // only when the check fails, so an empty list is never indexed.
            ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages[0];
            const auto documents = fixture.prepare();
            // This must be an assertion that stops the test, since the next lines read the first
            // document.
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            EXPECT_EQ(elementText(document, "indApuracao"), c.indApuracao);
            EXPECT_EQ(elementText(document, "perApur"), c.perApur);
            EXPECT_EQ(elementText(document, "procEmi"), "1");
            EXPECT_EQ(elementText(document, "verProc"), "1.0");
            // "(ausente)" stands for an element the document does not hold. Of the four events
            // only S-1280 is expected to carry indRetif.
            EXPECT_EQ(elementText(document, "indRetif"),
                      c.kind == TTipoEvento::teS1280 ? "1" : "(ausente)");
            // Only S-1295 and S-1299 name the responsible person, and only in the 2.x layouts. The
            // company row holds the same person in every pass, so in the S layouts cpfResp must be
            // missing although the data is there.
            const bool namesResponsible =
                (c.kind == TTipoEvento::teS1295 || c.kind == TTipoEvento::teS1299) &&
                !esocial::isSLayout(version);
            EXPECT_EQ(elementText(document, "cpfResp"),
                      namesResponsible ? "12345678909" : "(ausente)");
            if (namesResponsible) {
                EXPECT_EQ(elementText(document, "nmResp"), "MARIA DA SILVA");
                EXPECT_EQ(elementText(document, "telefone"), "1132223333");
                EXPECT_EQ(elementText(document, "email"), "contato@empresa.com.br");
            }
            EXPECT_TRUE(fixture.component().Eventos().events()[0]->TextoAlertas.empty());
        }
    }
}

// Follows the yes and no flags of S-1299 through the kinds of period, with and without payroll
// relief, in every layout that has a schema. A flag the layout does not know must be absent, which
// is different from "N".
TEST_P(ClosingEventsTest, TheClosingSaysWhichPeriodicEventsThePeriodHolds) {
    struct Case {
        const char* competenceKind;
        bool payrollRelief;
        const char* evtPgtos;
        const char* evtInfoComplPer;
    };
    // The rows keep the two causes apart: evtPgtos turns to "N" with the annual kind whatever the
    // relief, and evtInfoComplPer follows the relief whatever the kind. The last row, annual with
    // relief, expects "N" and "S" and would fail if either flag followed the other's cause.
    const std::vector<Case> cases{{monthly, true, "S", "S"},
                                  {firstInstallment, false, "S", "N"},
                                  {annual, false, "N", "N"},
                                  {annual, true, "N", "S"}};
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    fixture.context.period.competence = "12/2023";
    for (const auto version : test_support::versionsWithSchema(TTipoEvento::teS1299)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.competenceKind) + (c.payrollRelief ? " Sim " : " Não ") +
                         std::string(esocial::versionName(version)));
            fixture.context.period.kind = c.competenceKind;
            fixture.context.period.payrollRelief = c.payrollRelief;
            fixture.build("S-1299", "202312", version);
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            const bool twoLayout = !esocial::isSLayout(version);
            // The payments flag is in the 2.x layouts and comes back from veS01_01_00 on, so an S
            // layout before that must lack it. The comparison relies on ordinal() rising with the
            // S versions; the 2.x layouts are settled by the first operand.
            const bool sendsPayments =
                twoLayout ||
                esocial::ordinal(version) >= esocial::ordinal(TVersaoeSocial::veS01_01_00);
            EXPECT_EQ(elementText(document, "evtRemun"), "S");
            EXPECT_EQ(elementText(document, "evtPgtos"), sendsPayments ? c.evtPgtos : "(ausente)");
            EXPECT_EQ(elementText(document, "evtAqProd"), twoLayout ? "N" : "(ausente)");
            EXPECT_EQ(elementText(document, "evtComProd"), "N");
            EXPECT_EQ(elementText(document, "evtContratAvNP"), "N");
            EXPECT_EQ(elementText(document, "evtInfoComplPer"), c.evtInfoComplPer);
        }
    }
}

// Shows how the chosen substitution and the whole-number percentage become a code and an amount
// with two decimals in S-1280: 40 with a partial substitution gives "2" and "40.00". No company
// row is inserted, and the documents must be valid without one.
TEST_P(ClosingEventsTest, TheSubstitutionOfTheEmployersContributionAndItsPercentage) {
    struct Case {
        const char* substitution;
        int percent;
        const char* indSubstPatr;
        const char* percRedContrib;
    };
    const std::vector<Case> cases{
        {"Parcialmente substituída", 40, "2", "40.00"},
        {"Parcialmente substituída", 0, "2", "0.00"},
        // A wholly substituted contribution has no part left outside the substitution.
        {"Integralmente substituída", 40, "1", "0.00"},
        {"", 40, "(ausente)", "(ausente)"},
    };
    BuilderFixture fixture(GetParam());
    fixture.context.period.competence = "05/2024";
    // One 2.x layout and two S layouts stand for the rest; the expected texts are the same in all
    // three.
    for (const auto version :
         {TVersaoeSocial::ve02_05_00, TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.substitution + "\" " + std::to_string(c.percent) +
                         " " + std::string(esocial::versionName(version)));
            fixture.context.period.substitution = c.substitution;
            fixture.context.period.notSubstitutedPercent = c.percent;
            fixture.build("S-1280", "202405", version);
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            EXPECT_EQ(elementText(documents[0].signedDocument, "indSubstPatr"), c.indSubstPatr);
            EXPECT_EQ(elementText(documents[0].signedDocument, "percRedContrib"), c.percRedContrib);
        }
    }
}

// The CPF is read by the places of the mask 999.999.999-99, not by picking out digits. Without
// separators, "12345678909" gives places 1 to 3 "123", 5 to 7 "567" and 9 to 11 "909". Places 4
// and 8, where the dots belong, hold "4" and "8", which are dropped and named in the alert.
TEST_P(ClosingEventsTest, AResponsibleCpfOutOfItsMaskIsCutAndTheDroppedDigitsAreAlerted) {
    struct Case {
        const char* cic;
        const char* cpfResp;
        const char* alert;  // empty: none
    };
    const std::vector<Case> cases{
        {"123.456.789-09", "12345678909", ""},
        // Other separators at the mask's places drop nothing.
        {"123 456 789 09", "12345678909", ""},
        {"12345678909", "123567909",
         "cpfResp: o CPF do responsável (E_CIC) \"12345678909\" não está na máscara "
         "999.999.999-99; enviado \"123567909\", sem os dígitos 48"},
    };
    for (const char* event : {"S-1295", "S-1299"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(event) + " " + c.cic);
            // Each case needs a new fixture, because insertCompany adds a row for the same company
            // "001" with another CPF.
            BuilderFixture fixture(GetParam());
            insertCompany(fixture, c.cic);
            fixture.context.period.competence = "03/2024";
            fixture.context.period.payrollRelief = false;
            // A 2.x layout is needed here, as the S layouts do not carry the responsible person.
            fixture.build(event, "202403", TVersaoeSocial::ve02_05_00);
            ASSERT_EQ(fixture.component().Eventos().Count(), 1u);
            const esocial::TeSocialEvento& built = *fixture.component().Eventos().events()[0];
            // The value is taken from the built event, without prepare(), so the case does not
            // depend on a nine-digit CPF passing validation.
            EXPECT_EQ(test_support::valueText(built.body().value("ideRespInf/cpfResp")), c.cpfResp);
            EXPECT_EQ(built.TextoAlertas, c.alert);
        }
    }
}

// A refused event must leave nothing behind in the component and tell the user once: comparing the
// whole list also fails on a second message.
TEST_P(ClosingEventsTest, TheTotalisationInContingencyIsRefusedInTheSLayouts) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    fixture.context.period.competence = "03/2024";
    fixture.build("S-1295", "202403", TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"O evento S-1295 não existe no leiaute veS01_02_00."});
}

// The backend's name becomes part of each test's name, so it must be unique and hold only
// characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, ClosingEventsTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
