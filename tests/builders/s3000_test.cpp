/*
 * Tests the S-3000 event, which asks for the exclusion of an event already sent. The event to
 * exclude is described in context.exclusion, and build() combines it with the worker found in
 * FOLFUNCI, either by the key passed in or, when that key is empty, by the CPF in the exclusion.
 * The resulting documents are then read element by element on each backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using test_support::BuilderFixture;
using test_support::elementText;

class S3000Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

constexpr const char* receipt = "1.2.0000000000000012345";

// The worker is filed under the matricula of the representative person, so that is the key the
// tests pass to build().
void insertPerson(BuilderFixture& fixture) {
    const auto person = test_support::representativeWorker(0);
    fixture.insert("FOLFUNCI", {{"FP_EMP", "001"},
                                {"FP_COD", person.matricula},
                                {"FP_NOM", person.name},
                                {"FP_CIC", person.cpf},
                                {"FP_PIS", person.nis}});
}

TEST_P(S3000Test, NamesTheEventItsReceiptTheWorkerAndThePeriodOfAPayrollEvent) {
    struct Case {
        const char* event;
        const char* periodCode;
        const char* status;
        const char* indApuracao;  // under the S-1.x layouts
        const char* perApur;
    };
    // The period code is year and month, and its form depends on the status: "202301" with "M"
    // becomes "2023-01" with indApuracao "1", while "202313" with "A" keeps only the year, "2023",
    // with "2". S-2200 is not a payroll event and has no period.
    const std::vector<Case> cases{
        {"S-2200", "", "0", "(ausente)", "(ausente)"},
        {"S-1200", "202301", "M", "1", "2023-01"},
        {"S-1200", "202313", "A", "2", "2023"},
        // The S-1.x payments name only their period.
        {"S-1210", "202301", "M", "(ausente)", "2023-01"},
    };
    BuilderFixture fixture(GetParam());
    insertPerson(fixture);
    const auto person = test_support::representativeWorker(0);
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS3000)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " " + c.event + " " +
                         c.status);
            // The receipt is wrapped in spaces here and expected without them below, so the
            // builder has to trim it.
            fixture.context.exclusion = {c.event, std::string(" ") + receipt + " ", c.periodCode,
                                         c.status, ""};
            fixture.build("S-3000", person.matricula, version);
            ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            const std::string& document = documents[0].signedDocument;
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            EXPECT_EQ(elementText(document, "tpEvento"), c.event);
            EXPECT_EQ(elementText(document, "nrRecEvt"), receipt);
            EXPECT_EQ(elementText(document, "cpfTrab"), person.cpf);
            EXPECT_EQ(elementText(document, "nisTrab"),
                      esocial::isSLayout(version) ? "(ausente)" : person.nis);
            EXPECT_EQ(elementText(document, "perApur"), c.perApur);
            // indApuracao is compared only under S-1.x, because the expected column is written for
            // those layouts.
            if (esocial::isSLayout(version)) {
                EXPECT_EQ(elementText(document, "indApuracao"), c.indApuracao);
            }
        }
    }
}

TEST_P(S3000Test, TheInteractiveExclusionFindsTheWorkerByTheCpfTyped) {
    BuilderFixture fixture(GetParam());
    insertPerson(fixture);
    const auto person = test_support::representativeWorker(0);
    fixture.context.exclusion = {"S-2299", receipt, "", "0", person.cpf};
    // The empty key leaves the typed CPF as the only way to find the worker.
    fixture.build("S-3000", "", esocial::TVersaoeSocial::veS01_02_00);
    ASSERT_TRUE(fixture.prompt.messages.empty());
    const auto documents = fixture.prepare();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(elementText(documents[0].signedDocument, "cpfTrab"), person.cpf);

    // A worker the payroll does not have builds nothing, and says so.
    fixture.context.exclusion.cpf = "99999999999";
    fixture.build("S-3000", "", esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Funcionario não existe."});
    // The first build of this test left one event in the component. Zero here shows that a failed
    // build does not keep the previous event, which could otherwise be sent again by mistake.
    EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
}

// Runs every test above once per backend and puts the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, S3000Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
