/*
 * Tests how a termination row of FOLRESCI becomes an S-2299 event, once for each backend that
 * allBackends() lists. The usual path is to put rows into the payroll tables of a BuilderFixture,
 * let build() fill the component or leave messages in the prompt, then let prepare() turn what was
 * built into documents whose XML elements are compared with expected text. The first test stops
 * earlier: it calls the loader of the severance items grid and checks its rows. Tables and context
 * have to be filled before the build, because the event is worked out from them. Refused and
 * missing terminations are checked by the exact message and an empty S2299 list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/workers/severance_items.h"
#include "support/builder_fixture.h"
#include "worker_event_rows.h"

namespace {

using test_support::BuilderFixture;
using test_support::elementText;
using test_support::PayrollRow;

class S2299Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    // gtest runs SetUp before the test body, so the backend is checked before any BuilderFixture
    // is created for it.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// What every termination of company "001" joins: its parameters (the rubrics of the items kept
// without a code: "0160", the deductions "0540" to "0560" and "0390"), the motive "02" and the
// roles "001" (no exposure) and "002" (grade 2). Rubric "0001" has a surcharge of 50, "0003" of
// 100; "0041" is not sent in S-2299.
void insertTerminationTables(BuilderFixture& fixture) {
    fixture.insert("FOLPARAM", {{"P_EMP", "001"},
                                {"P_RES_EVE", "0160"},
                                {"P_RES_DV04", "0540"},
                                {"P_RES_DV05", "0550"},
                                {"P_RES_DV06", "0560"},
                                {"P_EVE39", "0390"}});
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    // F_ESPECIAL is not the declared grade itself: "0" comes out as grauExp "1", while the "2" of
    // the next role stays "2".
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}, {"F_ESPECIAL", "0"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "002"}, {"F_ESPECIAL", "2"}});
    fixture.insert("FOLEVENT", {{"E_COD", "0001"}, {"E_ACR", "50.00"}, {"E_ESOCIAL_S2299", "S"}});
    // E_ESOCIAL_S2299 is left out on purpose: a rubric is held back by "N", not by a missing flag,
    // and the tests below expect "0003" to be sent.
    fixture.insert("FOLEVENT", {{"E_COD", "0003"}, {"E_ACR", "100.00"}});
    fixture.insert("FOLEVENT", {{"E_COD", "0041"}, {"E_ACR", "0"}, {"E_ESOCIAL_S2299", "N"}});
}

// Adds a pending termination of company "001" on 2024-03-10 with motive "02", followed by the
// columns the test cares about. The five common columns are already in the row, so `items` must
// not name them again; a test that needs another company, date, status or motive inserts its own
// FOLRESCI row. The date matters to the notice tests, whose expected dates are counted from it.
void insertTermination(BuilderFixture& fixture, const std::string& worker, PayrollRow items) {
    PayrollRow row{{"RE_EMP", "001"},
                   {"RE_FUN", worker},
                   {"RE_AFA", "2024-03-10"},
                   {"RE_DES", "02"},
                   {"RE_ESOCIAL_STA", "0"}};
    row.insert(row.end(), items.begin(), items.end());
    fixture.insert("FOLRESCI", row);
}

// Pins the position of each item in the grid, which depends on the column it comes from and not on
// how many items are filled in. Row 0 holds the titles. An empty column still takes up its row, so
// RE_PC41 lands in row 3 even though row 2 is blank.
TEST_P(S2299Test, TheItemsGridTakesEachItemFromItsColumnWithTheRubricsFactor) {
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    // One or more items from each family of columns: earnings with code, quantity and value
    // (RE_PC, RE_PU, RE_PV), the same with an X suffix, a value without a code (RE_ARR2),
    // deductions with and without a code (RE_DC, RE_DV), and the RE_VC and RE_VV pair.
    insertTermination(fixture, "000001",
                      {{"RE_PC01", "0001"},
                       {"RE_PU01", "10.00"},
                       {"RE_PV01", "1000.00"},
                       {"RE_PC41", "0041"},
                       {"RE_PV41", "5.00"},
                       {"RE_PC09X", "0098"},
                       {"RE_PU09X", "1.50"},
                       {"RE_PV09X", "6.00"},
                       {"RE_ARR2", "7.00"},
                       {"RE_DC01", "0501"},
                       {"RE_DV01", "90.00"},
                       {"RE_DV04", "11.00"},
                       {"RE_DV06", "250.00"},
                       {"RE_DV07", "3.00"},
                       {"RE_VC20", "0920"},
                       {"RE_VV20", "2.00"}});
    // The loader receives only the context and the session, so the worker has to be in recordKey
    // before the call.
    fixture.context.recordKey = "000001";
    builders::CarregarVerbasRescisao(fixture.context, fixture.session());

    using Row = builders::SeveranceItemsGrid::Row;
    // A reference, not a copy: the same name shows the new contents after the second load further
    // down.
    const auto& rows = fixture.context.severanceItems.rows;
    EXPECT_EQ(rows[0], (Row{"EVENTO", "UNIDADE", "VALOR", "ACRESCIMO"}));
    // The last column is the factor, written with four decimals: E_ACR "50.00" of rubric "0001"
    // becomes "50.0000".
    EXPECT_EQ(rows[1], (Row{"0001", "10.00", "1000.00", "50.0000"}));
    EXPECT_EQ(rows[2], (Row{"", "", "", ""}));
    // A factor of -1 marks a rubric whose E_ESOCIAL_S2299 is "N". It differs from 0, which is what
    // a code without a FOLEVENT row gets, such as "0098" in row 11 or "0501" in row 23.
    EXPECT_EQ(rows[3], (Row{"0041", "", "5.00", "-1.0000"}));
    EXPECT_EQ(rows[11], (Row{"0098", "1.50", "6.00", "0.0000"}));
    // RE_ARR2 has no code column, so its rubric "0160" comes from P_RES_EVE.
    EXPECT_EQ(rows[16], (Row{"0160", "", "7.00", "0.0000"}));
    EXPECT_EQ(rows[23], (Row{"0501", "", "90.00", "0.0000"}));
    // The deductions kept without a code take their rubric from the parameters.
    EXPECT_EQ(rows[26], (Row{"0540", "", "11.00", "0.0000"}));
    // RE_DV05 was not filled in, yet its row still carries the rubric of P_RES_DV05. A code in the
    // grid therefore does not mean there is an item; the value has to be looked at too.
    EXPECT_EQ(rows[27], (Row{"0550", "", "", "0.0000"}));
    EXPECT_EQ(rows[28], (Row{"0560", "", "250.00", "0.0000"}));
    EXPECT_EQ(rows[29], (Row{"0390", "", "3.00", "0.0000"}));
    EXPECT_EQ(rows[49], (Row{"0920", "", "2.00", "0.0000"}));
    // The tag is 1 here and 0 after the second load, whose only item is worth 1.00. That agrees
    // with the limit checked in the next test, where a total of 1.00 sends nothing.
    EXPECT_EQ(fixture.context.severanceItems.tag, 1);

    // A second termination leaves nothing of the first behind.
    insertTermination(fixture, "000002", {{"RE_PC01", "0001"}, {"RE_PV01", "1.00"}});
    fixture.context.recordKey = "000002";
    builders::CarregarVerbasRescisao(fixture.context, fixture.session());
    EXPECT_EQ(rows[1], (Row{"0001", "", "1.00", "50.0000"}));
    // Row 49 was filled by the first worker and must be blank now. A loader that wrote only the
    // columns present would leave "0920" here, and it would pass for an item of worker "000002".
    EXPECT_EQ(rows[49], (Row{"", "", "", ""}));
    EXPECT_EQ(fixture.context.severanceItems.tag, 0);
}

// Fixes the limit at which verbasResc appears: the total must be above 1.00, so 1.00 sends nothing
// and 1.01 sends the group. Below the limit the event is still built and still valid; only the
// group is missing.
TEST_P(S2299Test, OnlyItemsTotallingMoreThanOneRealSendTheSeverancePay) {
    struct Case {
        const char* worker;
        PayrollRow items;
        std::size_t sentRubrics;  // detVerbas; none without verbasResc
    };
    // In the last case 0.60 + 0.41 = 1.01 passes the limit, although the coded item alone, at
    // 0.60, would not. RE_VV01 has no RE_VC01 beside it, so one rubric is sent and not two.
    const std::vector<Case> cases{
        {"000001", {}, 0},
        {"000002", {{"RE_PC01", "0001"}, {"RE_PV01", "1.00"}}, 0},
        {"000003", {{"RE_PC01", "0001"}, {"RE_PV01", "1.01"}}, 1},
        // An item without a code counts towards the total but is never sent.
        {"000004", {{"RE_PC01", "0001"}, {"RE_PV01", "0.60"}, {"RE_VV01", "0.41"}}, 1},
    };
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    // Every case goes into the same tables before the first build, so each build also has to pick
    // its own worker among the four.
    for (const Case& c : cases) {
        test_support::insertWorker(fixture, c.worker);
        insertTermination(fixture, c.worker, c.items);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worker);
        fixture.build("S-2299", c.worker, esocial::TVersaoeSocial::veS01_02_00);
        ASSERT_TRUE(fixture.prompt.messages.empty());
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        // The group is absent as a whole when there is no rubric to send, rather than present and
        // empty, and it appears once when there is one.
        EXPECT_EQ(test_support::elementTexts(document, "verbasResc").size(),
                  c.sentRubrics > 0 ? 1u : 0u);
        EXPECT_EQ(test_support::elementTexts(document, "detVerbas").size(), c.sentRubrics);
    }
}

// Follows items into detVerbas under every layout version that has a schema for the event. Five
// items go in and three come out, and the optional elements depend on both the item and the
// layout.
TEST_P(S2299Test, EachSentItemIsARubricWithItsQuantityFactorAndValue) {
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    // The empty CPF makes insertWorker use that of representativeWorker(0), as the notice test
    // below confirms. Role "002" is what gives grauExp "2" further down.
    test_support::insertWorker(fixture, "000001", "", "002");
    // Two items are there to be dropped, for different reasons: "0041" has a value but its rubric
    // is marked "N", and "0004" has a quantity but no value. "0501" has no FOLEVENT row and is
    // sent all the same.
    insertTermination(fixture, "000001",
                      {{"RE_PC01", "0001"},
                       {"RE_PU01", "2.00"},
                       {"RE_PV01", "300.00"},
                       {"RE_PC03", "0003"},
                       {"RE_PV03", "120.00"},
                       {"RE_PC41", "0041"},
                       {"RE_PV41", "55.00"},
                       {"RE_PC04", "0004"},
                       {"RE_PU04", "3.00"},
                       {"RE_DC01", "0501"},
                       {"RE_DV01", "90.00"}});
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2299)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        fixture.build("S-2299", "000001", version);
        ASSERT_TRUE(fixture.prompt.messages.empty());
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        EXPECT_EQ(elementText(document, "ideDmDev"), "001");
        EXPECT_EQ(elementText(document, "codLotacao"), "001");
        EXPECT_EQ(elementText(document, "grauExp"), "2");

        // The rubric not sent in S-2299 and the item without value are left out.
        const auto rubrics = test_support::elementTexts(document, "detVerbas");
        // An ASSERT, because the loop below indexes `rubrics` by the position in `expected`. It
        // also relies on the rubrics being in the order of their columns, earnings before
        // deductions.
        ASSERT_EQ(rubrics.size(), 3u);
        const bool twoLayout = !esocial::isSLayout(version);
        struct Expected {
            const char* codRubr;
            const char* qtdRubr;
            const char* fatorRubr;
            const char* vrUnit;
            const char* vrRubr;
        };
        // vrUnit is the value divided by the quantity, 300.00 / 2.00 = 150.00, with the factor of
        // 50 playing no part, and only the 2.x layouts carry it. "(ausente)" is the text
        // elementText gives for an element that is not in the document.
        const std::vector<Expected> expected{
            {"0001", "2.00", "50.00", twoLayout ? "150.00" : "(ausente)", "300.00"},
            // A factor of 100 is the plain value.
            {"0003", "(ausente)", "(ausente)", "(ausente)", "120.00"},
            {"0501", "(ausente)", "(ausente)", "(ausente)", "90.00"},
        };
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].codRubr);
            EXPECT_EQ(elementText(rubrics[i], "codRubr"), expected[i].codRubr);
            // The table identifier is expected to repeat the rubric's own code, so both elements
            // are compared with the same field.
            EXPECT_EQ(elementText(rubrics[i], "ideTabRubr"), expected[i].codRubr);
            EXPECT_EQ(elementText(rubrics[i], "qtdRubr"), expected[i].qtdRubr);
            EXPECT_EQ(elementText(rubrics[i], "fatorRubr"), expected[i].fatorRubr);
            EXPECT_EQ(elementText(rubrics[i], "vrUnit"), expected[i].vrUnit);
            EXPECT_EQ(elementText(rubrics[i], "vrRubr"), expected[i].vrRubr);
            // Income tax worked out as in the monthly payroll, as S-1200 declares it.
            EXPECT_EQ(elementText(rubrics[i], "indApurIR"), twoLayout ? "(ausente)" : "0");
        }
    }
}

// Checks the fields that depend on more than the list of items: paid notice, alimony, date of the
// notice and exposure grade. The two workers are opposites, the first with a single plain item and
// the second with the notice item, a withheld alimony, a notice date and an exposed role.
TEST_P(S2299Test, NoticeAlimonyAndExposureFollowTheTermination) {
    struct Case {
        const char* worker;
        const char* role;
        PayrollRow columns;
        const char* indPagtoAPI;
        const char* dtProjFimAPI;
        const char* pensAlim;
        const char* vrAlim;
        const char* dtAvPrv;  // S-1.x only
        const char* grauExp;
    };
    // indPagtoAPI is "S" for the worker with the RE_PC02 and RE_PV02 item and "N" for the one
    // without it, and dtProjFimAPI exists only beside the "S". Counting the 42 days from
    // 2024-03-10 gives 21 days to the end of March and 21 more to 2024-04-21.
    const std::vector<Case> cases{
        {"000001",
         "001",
         {{"RE_PC01", "0001"}, {"RE_PV01", "800.00"}},
         "N",
         "(ausente)",
         "0",
         "(ausente)",
         "(ausente)",
         // Not exposed: every worker of the general regime declares the grade.
         "1"},
        {"000002",
         "002",
         {{"RE_PC02", "0002"},
          {"RE_PV02", "1500.00"},
          {"RE_DV06", "200.00"},
          {"RE_APR", "2024-02-09"}},
         "S",
         // Admitted on 2020-02-03: four full years add 12 days to the 30 of the notice.
         "2024-04-21",
         // The alimony is withheld from the severance pay, not from the FGTS account.
         "0",
         "(ausente)",
         "2024-02-09",
         "2"},
    };
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    for (const Case& c : cases) {
        test_support::insertWorker(fixture, c.worker, "", c.role);
        insertTermination(fixture, c.worker, c.columns);
    }
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2299)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " " + c.worker);
            fixture.build("S-2299", c.worker, version);
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            const bool twoLayout = !esocial::isSLayout(version);
            // Both workers were inserted with the same person's data, so the CPF cannot tell them
            // apart; the matricula checked below, which is the worker code, does.
            EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
            EXPECT_EQ(elementText(document, "nisTrab"),
                      twoLayout ? test_support::representativeWorker(0).nis : "(ausente)");
            EXPECT_EQ(elementText(document, "matricula"), c.worker);
            EXPECT_EQ(elementText(document, "mtvDeslig"), "02");
            EXPECT_EQ(elementText(document, "dtDeslig"), "2024-03-10");
            EXPECT_EQ(elementText(document, "indPagtoAPI"), c.indPagtoAPI);
            EXPECT_EQ(elementText(document, "dtProjFimAPI"), c.dtProjFimAPI);
            // A code: "0" (no alimony) is written like any other.
            EXPECT_EQ(elementText(document, "pensAlim"), c.pensAlim);
            EXPECT_EQ(elementText(document, "vrAlim"), c.vrAlim);
            // RE_APR reaches the document only under the S-1.x layouts, so under 2.x the date is
            // expected to be absent even for the worker who has one.
            EXPECT_EQ(elementText(document, "dtAvPrv"), twoLayout ? "(ausente)" : c.dtAvPrv);
            EXPECT_EQ(elementText(document, "grauExp"), c.grauExp);
        }
    }
}

// The alimony kept in RE_DV06 is a deduction of the severance pay: it goes as its rubric, once.
TEST_P(S2299Test, TheDeductionsKeptWithoutACodeGoAsTheParametersRubrics) {
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    test_support::insertWorker(fixture, "000001");
    // None of the three deductions has a code column filled in. Their rubrics come from
    // P_RES_DV04, P_RES_DV05 and P_RES_DV06, which insertTerminationTables sets to "0540", "0550"
    // and "0560".
    insertTermination(fixture, "000001",
                      {{"RE_PC01", "0001"},
                       {"RE_PV01", "900.00"},
                       {"RE_DV04", "40.00"},
                       {"RE_DV05", "50.00"},
                       {"RE_DV06", "180.00"}});
    fixture.build("S-2299", "000001", esocial::TVersaoeSocial::veS01_02_00);
    // The streamed front() is evaluated only when the assertion fails, which is when the list has
    // an element, so it is never called on an empty list.
    ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
    const auto documents = fixture.prepare();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(documents[0].valid) << documents[0].message;
    const std::string& document = documents[0].signedDocument;
    // The full lists are compared, so a rubric sent twice, or one that should have been left out,
    // fails the test as much as a missing one. The deductions go with positive values, like the
    // earnings.
    EXPECT_EQ(test_support::elementTexts(document, "codRubr"),
              (std::vector<std::string>{"0001", "0540", "0550", "0560"}));
    EXPECT_EQ(test_support::elementTexts(document, "vrRubr"),
              (std::vector<std::string>{"900.00", "40.00", "50.00", "180.00"}));
    // The 180.00 of RE_DV06 must show up only as rubric "0560". Filling vrAlim as well would
    // declare the same alimony twice.
    EXPECT_EQ(elementText(document, "pensAlim"), "0");
    EXPECT_EQ(elementText(document, "vrAlim"), "(ausente)");
}

TEST_P(S2299Test, ADeductionWithoutItsRubricInTheParametersIsRefused) {
    BuilderFixture fixture(GetParam());
    // The tables are written out here instead of calling insertTerminationTables, because the
    // parameters must exist without any P_RES_ rubric.
    fixture.insert("FOLPARAM", {{"P_EMP", "001"}});
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}, {"F_ESPECIAL", "0"}});
    test_support::insertWorker(fixture, "000001");
    insertTermination(fixture, "000001",
                      {{"RE_PC01", "0001"}, {"RE_PV01", "900.00"}, {"RE_DV06", "180.00"}});
    fixture.build("S-2299", "000001", esocial::TVersaoeSocial::veS01_02_00);
    // One message only: P_RES_DV04 and P_RES_DV05 are missing as well, but RE_DV04 and RE_DV05
    // have no value in this termination and so need no rubric.
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Parâmetros da empresa 001: o campo rubrica do desconto "
                                       "RE_DV06 da rescisão (P_RES_DV06) não está preenchido."});
    // The refusal covers the whole event. It is not sent with the deduction left out, which would
    // overstate the net pay.
    EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2299.Count(), 0u);
}

// The paid notice runs 30 days and 3 more per full year of service, up to 90 days in all.
TEST_P(S2299Test, TheProjectedNoticeGrowsWithTheYearsOfService) {
    struct Case {
        const char* worker;
        const char* admission;  // the termination is on 2024-03-10
        const char* dtProjFimAPI;
    };
    // A year counts from its anniversary on: admission on 2023-03-11 is one day short and gives 30
    // days, to 2024-04-09, while 2023-03-10 gives 33, to 2024-04-12. Twenty years reach the limit
    // exactly, 30 + 20 × 3 = 90, ending on 2024-06-08. Twenty-nine years would make 117 and are
    // cut to the same 90.
    const std::vector<Case> cases{
        {"000001", "2023-03-11", "2024-04-09"},  // short of a year: 30 days
        {"000002", "2023-03-10", "2024-04-12"},  // one year: 33 days
        {"000003", "2004-03-10", "2024-06-08"},  // twenty years: 90 days
        {"000004", "1995-01-02", "2024-06-08"},  // more: still 90 days
    };
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    for (const Case& c : cases) {
        // The register row is written here because FP_D11, the admission date, is what changes
        // from case to case.
        fixture.insert("FOLFUNCI", {{"FP_EMP", "001"},
                                    {"FP_COD", c.worker},
                                    {"FP_CIC", test_support::representativeWorker(0).cpf},
                                    {"FP_FUN", "001"},
                                    {"FP_D11", c.admission}});
        // RE_PU02 is 30.00 for every worker while the expected notice runs from 30 to 90 days, so
        // the length has to come from the admission date and not from the paid quantity.
        insertTermination(fixture, c.worker,
                          {{"RE_PC02", "0002"}, {"RE_PU02", "30.00"}, {"RE_PV02", "1500.00"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.admission);
        fixture.build("S-2299", c.worker, esocial::TVersaoeSocial::veS01_02_00);
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "dtProjFimAPI"), c.dtProjFimAPI);
    }
}

// Covers how F_ESPECIAL of the worker's role becomes grauExp: NULL and "0" both give "1", "4" is
// kept as it is, and "5", which matches no code, refuses the event with a message naming the role
// and the column.
TEST_P(S2299Test, ExposureGradeOfTheJob) {
    struct Case {
        const char* role;
        const char* grade;    // F_ESPECIAL; empty: NULL
        const char* grauExp;  // empty: refused with `message`
        const char* message;
    };
    const std::vector<Case> cases{
        {"001", "", "1", ""},
        {"002", "0", "1", ""},
        {"003", "4", "4", ""},
        {"004", "5", "",
         "Função 004: o valor \"5\" de grau de exposição a agentes nocivos (F_ESPECIAL) não "
         "corresponde a nenhum código do eSocial."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        // A new fixture for each case gives it a FOLFUNCA table with a single role and lets every
        // case use worker "000001" again.
        BuilderFixture fixture(GetParam());
        fixture.insert("FOLPARAM", {{"P_EMP", "001"}});
        fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
        fixture.insert("FOLFUNCA", {{"F_CO", c.role}, {"F_ESPECIAL", c.grade}});
        test_support::insertWorker(fixture, "000001", "", c.role);
        insertTermination(fixture, "000001", {{"RE_PC01", "0001"}, {"RE_PV01", "900.00"}});
        fixture.build("S-2299", "000001", esocial::TVersaoeSocial::veS01_02_00);
        // The fields are plain C strings, so the text is wrapped to ask whether it is empty. A
        // refused case ends here, as it has no document to look into.
        if (std::string(c.grauExp).empty()) {
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2299.Count(), 0u);
            continue;
        }
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "grauExp"), c.grauExp);
    }
}

TEST_P(S2299Test, ATerminationWithoutItsMotiveOrWorkerIsNotFound) {
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLRESCI", {{"RE_EMP", "001"}, {"RE_FUN", "000001"}, {"RE_DES", "99"}});
    insertTermination(fixture, "000002", {});
    // Worker "000001" has a termination whose motive "99" is not in FOLMDEMI, "000002" has a
    // termination but no row in FOLFUNCI, and "000003" has neither. The user gets the same message
    // for all three.
    for (const char* worker : {"000001", "000002", "000003"}) {
        SCOPED_TRACE(worker);
        fixture.build("S-2299", worker, esocial::TVersaoeSocial::veS01_02_00);
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2299.Count(), 0u);
        // Exactly one message is expected in each round, so a build must start with the messages
        // of the previous one cleared.
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Nenhum Deslicamento localizado."});
    }
}

// The worker's terminations in two companies: one already sent, two pending in company "001" and
// a later one pending in "002". The event and its severance items come from the latest pending
// termination of the record's company, or of every company when they are consolidated.
TEST_P(S2299Test, TheLatestPendingTerminationOfTheRecordsCompanyIsSentWithItsItems) {
    struct Termination {
        const char* company;
        const char* date;
        const char* status;
        const char* value;  // of its one item, rubric "0001"
    };
    // The rows are not in date order, and the latest one of company "001", of 2024-04-15, is
    // already sent. Neither taking the first row found nor ignoring the status would give the
    // right answer. Each termination has its own value, which shows where the sent item came from.
    const std::vector<Termination> terminations{
        {"001", "2024-04-15", "1", "100.00"},
        {"002", "2024-06-30", "0", "700.00"},
        {"001", "2024-02-01", "0", "200.00"},
        {"001", "2024-03-10", "0", "300.00"},
    };
    struct Case {
        const char* currentCompany;
        const char* consolidation;
        const char* dtDeslig;
        const char* vrRubr;
        int person;  // whose CPF: 0 of company "001", 1 of "002"
    };
    // For company "001" alone, 2024-04-15 is skipped as sent, and 2024-03-10 wins over 2024-02-01.
    // With consolidation "S" the current company is still "001", but the pending termination of
    // "002" on 2024-06-30 is later and wins, bringing its own worker's CPF.
    const std::vector<Case> cases{
        {"001", "N", "2024-03-10", "300.00", 0},
        {"002", "N", "2024-06-30", "700.00", 1},
        {"001", "S", "2024-06-30", "700.00", 1},
    };
    BuilderFixture fixture(GetParam());
    insertTerminationTables(fixture);
    // Company "002" gets a parameters row without rubrics, which is enough because its termination
    // has no item kept without a code.
    fixture.insert("FOLPARAM", {{"P_EMP", "002"}});
    test_support::insertWorker(fixture, "000001", "", "001", 0, "001");
    test_support::insertWorker(fixture, "000001", "", "001", 1, "002");
    for (const Termination& termination : terminations) {
        fixture.insert("FOLRESCI", {{"RE_EMP", termination.company},
                                    {"RE_FUN", "000001"},
                                    {"RE_AFA", termination.date},
                                    {"RE_DES", "02"},
                                    {"RE_ESOCIAL_STA", termination.status},
                                    {"RE_PC01", "0001"},
                                    {"RE_PV01", termination.value}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("empresa ") + c.currentCompany + ", consolidação " +
                     c.consolidation);
        // The same tables serve all three cases. Only these two context fields change, and they
        // must be set before the build, which reads them to choose the termination.
        fixture.context.companyCode = c.currentCompany;
        fixture.context.consolidationFlag = c.consolidation;
        fixture.build("S-2299", "000001", esocial::TVersaoeSocial::veS01_02_00);
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        EXPECT_EQ(elementText(document, "dtDeslig"), c.dtDeslig);
        // Comparing the whole list catches items mixed in from another termination as well as
        // items taken from the wrong one. Header and items have to come from the same row.
        EXPECT_EQ(test_support::elementTexts(document, "vrRubr"),
                  std::vector<std::string>{c.vrRubr});
        EXPECT_EQ(elementText(document, "cpfTrab"),
                  test_support::representativeWorker(c.person).cpf);
    }
}

// Without this the parameterized tests would have no instances to run. The lambda ends each test's
// name with its backend instead of gtest's default index, so a failure tells which backend it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, S2299Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
