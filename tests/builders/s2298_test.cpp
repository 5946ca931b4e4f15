/*
 * Checks how a FOLREINTEGRACAO row becomes an S-2298 event, and when it is refused or not found.
 * The tests insert a worker and a reinstatement under the same code, build by that code without a
 * list text, and read the messages before the documents or the event count. What varies is the
 * kind in R_TIP and the company of the row; dates, court process and payment flag are fixed by the
 * insert helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"
#include "worker_event_rows.h"

namespace {

using test_support::BuilderFixture;
using test_support::elementText;

class S2298Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

constexpr const char* courtProcess = "00012345620245010001";

// The court process is filled for all kinds, so its absence from an event shows that the builder
// dropped it and not that the row lacked it.
void insertReinstatement(BuilderFixture& fixture, const std::string& worker, const char* kind,
                         const char* company = "001") {
    fixture.insert("FOLREINTEGRACAO", {{"R_EMP", company},
                                       {"R_COD", worker},
                                       {"R_REI", "2024-05-13"},
                                       {"R_TIP", kind},
                                       {"R_PRO", courtProcess},
                                       {"R_REM", "S"},
                                       {"R_ESOCIAL_STA", "0"}});
}

TEST_P(S2298Test, TheReinstatementKindSelectsTheLayoutsCodeAndOnlyACourtOrderNamesItsProcess) {
    struct Case {
        const char* worker;
        const char* kind;
        const char* tpReint;
        const char* nrProcJud;
    };
    // Kinds 1, 2 and 5 keep their number, while 6 is written as 9. The process is expected for
    // kind 1 alone.
    const std::vector<Case> cases{{"000001", "1", "1", courtProcess},
                                  {"000002", "2", "2", "(ausente)"},
                                  {"000005", "5", "5", "(ausente)"},
                                  {"000006", "6", "9", "(ausente)"}};
    BuilderFixture fixture(GetParam());
    for (const Case& c : cases) {
        test_support::insertWorker(fixture, c.worker);
        insertReinstatement(fixture, c.worker, c.kind);
    }
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2298)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " R_TIP " + c.kind);
            fixture.build("S-2298", c.worker, version);
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            const std::string& document = documents[0].signedDocument;
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
            EXPECT_EQ(elementText(document, "matricula"), c.worker);
            EXPECT_EQ(elementText(document, "tpReint"), c.tpReint);
            EXPECT_EQ(elementText(document, "nrProcJud"), c.nrProcJud);
            // Both dates come from the single column R_REI.
            EXPECT_EQ(elementText(document, "dtEfetRetorno"), "2024-05-13");
            EXPECT_EQ(elementText(document, "dtEfeito"), "2024-05-13");
            // The layouts outside the S family also carry the NIS of the worker and the court
            // payment flag, taken from R_REM. The S layouts must not write either.
            const bool twoLayout = !esocial::isSLayout(version);
            EXPECT_EQ(elementText(document, "nisTrab"),
                      twoLayout ? test_support::representativeWorker(0).nis : "(ausente)");
            EXPECT_EQ(elementText(document, "indPagtoJuizo"), twoLayout ? "S" : "(ausente)");
        }
    }
}

TEST_P(S2298Test, AReinstatementKindOutsideTheTableRefusesTheRecord) {
    BuilderFixture fixture(GetParam());
    // "0" and "7" are numbers without a code, "X" is no number, and the empty kind is treated as
    // one more unknown value.
    for (const char* kind : {"0", "7", "X", ""}) {
        SCOPED_TRACE(std::string("R_TIP \"") + kind + "\"");
        // The kind becomes the last digit to keep the workers apart on the shared fixture: "7"
        // gives 000107. The empty kind has no character to append, so it takes 9, which no other
        // kind here uses.
        const std::string worker = std::string("00010") + (kind[0] == '\0' ? '9' : kind[0]);
        test_support::insertWorker(fixture, worker);
        insertReinstatement(fixture, worker, kind);
        fixture.build("S-2298", worker, esocial::TVersaoeSocial::veS01_02_00);
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2298.Count(), 0u);
        // An empty kind is quoted as \"\" in the same message, not reported as a field left blank.
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Funcionário " + worker + ": o valor \"" + kind +
                                           "\" de tipo de reintegração (R_TIP) não corresponde a "
                                           "nenhum código do eSocial."});
    }
}

TEST_P(S2298Test, AReinstatementOfAnotherCompanyIsBuiltOnlyWhenConsolidated) {
    BuilderFixture fixture(GetParam());
    // The reinstatement is of the worker 000001 of company 002, not of company 001's.
    test_support::insertWorker(fixture, "000001", "", "001", 0, "002");
    insertReinstatement(fixture, "000001", "2", "002");
    fixture.build("S-2298", "000001", esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
    // Nothing else changes between the two builds, so the flag alone makes the row visible. The
    // message of the first build must also be gone after the second.
    fixture.context.consolidationFlag = "S";
    fixture.build("S-2298", "000001", esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_TRUE(fixture.prompt.messages.empty());
    EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2298.Count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, S2298Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
