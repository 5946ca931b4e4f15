/*
 * Checks how the tables of a role become the exposure data of an S-2240 event for a worker in that
 * role. The row helpers give complete default rows, and a case overrides only the columns it is
 * about. One fixture serves the whole table of cases: each pass adds a role, its worker and the
 * related rows under fresh codes, then builds and validates the event in each S layout that has a
 * schema. Common texts are checked for all cases, and the rest comes from the list of expected
 * elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/builder_fixture.h"
#include "worker_rows.h"

namespace {

using test_support::BuilderFixture;
using test_support::elementText;
using test_support::elementTexts;
using test_support::PayrollRow;
using test_support::withChanges;

class S2240Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// By default the agent is measured: FF_TIP "0" is written as tpAval 1, with FF_TOL "85" as limTol
// 85.0000. With FF_TIP "1" it becomes tpAval 2 and limTol must vanish, although FF_TOL is still
// filled.
PayrollRow agent(const std::string& role, const std::string& code, const PayrollRow& changes = {}) {
    return withChanges({{"FF_COD", role},
                        {"FF_FAT", code},
                        {"FF_DES", "RUIDO CONTINUO"},
                        {"FF_TIP", "0"},
                        {"FF_INT", "87.5"},
                        {"FF_TOL", "85"},
                        {"FF_DOS", "4"},
                        {"FF_TEC", "NHO 01 FUNDACENTRO"}},
                       changes);
}

// The sequence keeps several pieces for one agent apart. The certificate is padded on purpose: "
// 5745 " must come out as docAval 5745.
PayrollRow equipment(const std::string& role, const std::string& code, int sequence,
                     const PayrollRow& changes = {}) {
    return withChanges({{"EPI_COD", role},
                        {"EPI_FAT", code},
                        {"EPI_SEQ", std::to_string(sequence)},
                        {"EPI_IMP", "2"},
                        {"EPI_CER", " 5745 "},
                        {"EPI_DES", "PROTETOR AURICULAR"},
                        {"EPI_EFI", "S"},
                        {"EPI_PRO", "S"},
                        {"EPI_FUN", "S"},
                        {"EPI_USO", "S"},
                        {"EPI_PRA", "S"},
                        {"EPI_PER", "S"},
                        {"EPI_HIG", "S"},
                        {"EPC_IMP", "0"},
                        {"EPC_EFI", "N"}},
                       changes);
}

// RES_ORG "0" is written as ideOC 1 and ignores RES_DES. RES_ORG "2" becomes ideOC 9 and needs
// RES_DES for dscOC. RES_NUM is padded to show that it is trimmed.
PayrollRow responsible(const std::string& role, const PayrollRow& changes = {}) {
    return withChanges({{"RES_COD", role},
                        {"RES_CPF", "39053344705"},
                        {"RES_ORG", "0"},
                        {"RES_NUM", " 123456 "},
                        {"RES_UF", "SP"},
                        {"RES_DES", ""}},
                       changes);
}

// One role of a worker of its own, and what its S-2240 must say.
struct Case {
    const char* name;
    PayrollRow worker;
    std::vector<std::pair<std::string, PayrollRow>> rows;  // table, row of role "R"
    // Element name and text; "(ausente)" demands that the element is not written.
    std::vector<std::pair<std::string, std::string>> expected;
    // Pieces expected in the document, not rows inserted: the case of agent 09.01.001 has an
    // equipment row and still expects 0.
    std::size_t equipmentItems;
    // The layout asks for a responsible in every event: each role has one.
    PayrollRow responsibleChanges = {};
};

// Each case gets role and worker codes of its own: the rows name the role "R", replaced here.
PayrollRow ofRole(PayrollRow row, const std::string& role) {
    for (auto& [column, value] : row) {
        // The whole value has to be "R", so texts that merely contain the letter stay as they are.
        // The row is a copy, which keeps the table of cases unchanged.
        if (value == "R") value = role;
    }
    return row;
}

TEST_P(S2240Test, TheRoleTablesGiveTheExposureOfEachWorker) {
    // The condition starts on the later of the admission and 2022-01-10: an admission on
    // 2022-03-15 is kept, one on 2015-06-01 is moved up. Collective protection with EPC_IMP "1"
    // drops eficEpc even though EPC_EFI says "S". With two pieces of equipment the answers are
    // given once for both, so the single "N" in EPI_USO gives usoInint N, and an empty EPI_HIG
    // counts as N.
    const std::vector<Case> cases{
        {"admitted after the obligation began",
         {{"FP_D11", "2022-03-15"}},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")}},
         {{"dtIniCondicao", "2022-03-15"}, {"dtFimCondicao", "(ausente)"}, {"obs", "(ausente)"}},
         0},
        {"admitted before the obligation began",
         {{"FP_D11", "2015-06-01"}},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")}},
         {{"dtIniCondicao", "2022-01-10"}, {"codCateg", "(ausente)"}},
         0},
        {"no harmful agent",
         {},
         {{
              "FOLFUNCA_FATOR",
              agent("R", "09.01.001", {{"FF_DES", ""}, {"FF_DOS", "-1"}}),
          },
          {"FOLFUNCA_EPI", equipment("R", "09.01.001", 1)}},
         {{"codAgNoc", "09.01.001"},
          {"tpAval", "(ausente)"},
          {"epcEpi", "(ausente)"},
          {"unMed", "(ausente)"}},
         0},
        {"agent without equipment",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001", {{"FF_TIP", "1"}})}},
         {{"tpAval", "2"},
          {"limTol", "(ausente)"},
          {"utilizEPC", "0"},
          {"utilizEPI", "0"},
          {"eficEpi", "(ausente)"},
          {"epiCompl", "(ausente)"}},
         0},
        {"collective protection that works",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.014")},
          {"FOLFUNCA_EPI", equipment("R", "02.01.014", 1, {{"EPC_IMP", "2"}, {"EPC_EFI", "S"}})}},
         {{"tpAval", "1"},
          {"limTol", "85.0000"},
          {"unMed", "4"},
          {"utilizEPC", "2"},
          {"eficEpc", "S"},
          {"utilizEPI", "2"},
          {"eficEpi", "S"},
          {"docAval", "5745"}},
         1},
        {"collective protection not implemented",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")},
          {"FOLFUNCA_EPI", equipment("R", "02.01.001", 1, {{"EPC_IMP", "1"}, {"EPC_EFI", "S"}})}},
         {{"utilizEPC", "1"}, {"eficEpc", "(ausente)"}, {"utilizEPI", "2"}},
         1},
        {"two pieces of equipment",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")},
          {"FOLFUNCA_EPI", equipment("R", "02.01.001", 1)},
          {"FOLFUNCA_EPI", equipment("R", "02.01.001", 2,
                                     {{"EPI_CER", "19400"}, {"EPI_USO", "N"}, {"EPI_HIG", ""}})}},
         {{"medProtecao", "S"}, {"usoInint", "N"}, {"higienizacao", "N"}, {"przValid", "S"}},
         2},
        {"responsible of another class body",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")}},
         {{"ideOC", "9"}, {"dscOC", "CRQ"}, {"nrOC", "123456"}, {"ufOC", "SP"}},
         0,
         {{"RES_ORG", "2"}, {"RES_DES", " CRQ "}}},
        {"responsible physician",
         {},
         {{"FOLFUNCA_FATOR", agent("R", "02.01.001")}},
         {{"cpfResp", "39053344705"}, {"ideOC", "1"}, {"dscOC", "(ausente)"}},
         0,
         {{"RES_DES", "IGNORADO"}}},
    };
    // Shared by all cases, so the surroundings and the work area are inserted once, before the
    // loop.
    BuilderFixture fixture(GetParam());
    test_support::insertWorkerSurroundings(fixture);
    fixture.insert("FOLAMBIENTE", {{"A_EMP", "001"}, {"A_COD", "001"}, {"A_NOM", "PRODUCAO "}});
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        // Index 3 gives role "203" and worker "000203". The codes keep their three and six digits
        // for up to 800 cases.
        const std::string role = std::to_string(200 + index);
        const std::string worker = "000" + role;
        // The three parts are trimmed and joined by one space, and the empty one adds nothing: the
        // result is "OPERA PRENSAS HIDRAULICAS".
        fixture.insert("FOLFUNCA", {{"F_CO", role},
                                    {"F_SUM1", " OPERA PRENSAS "},
                                    {"F_SUM2", "HIDRAULICAS"},
                                    {"F_SUM3", ""}});
        // The changes of the case are kept apart from the worker and role codes, which are new on
        // each pass.
        test_support::insertWorker(fixture,
                                   withChanges({{"FP_COD", worker}, {"FP_FUN", role}}, c.worker));
        for (const auto& [table, row] : c.rows) fixture.insert(table, ofRole(row, role));
        fixture.insert("FOLFUNCA_RESP", responsible(role, c.responsibleChanges));
        for (const auto version : test_support::sLayoutsWithSchema(esocial::TTipoEvento::teS2240)) {
            SCOPED_TRACE(std::string(c.name) + " " + std::string(esocial::versionName(version)));
            fixture.build("S-2240", worker, version);
            // A failure here ends the whole test, so later cases and versions are not run.
            ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            ASSERT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            EXPECT_EQ(elementText(document, "matricula"), worker);
            EXPECT_EQ(elementText(document, "dscSetor"), "PRODUCAO");
            EXPECT_EQ(elementText(document, "dscAtivDes"), "OPERA PRENSAS HIDRAULICAS");
            for (const auto& [element, text] : c.expected) {
                EXPECT_EQ(elementText(document, element), text) << element;
            }
            // Each piece of equipment writes one docAval, so counting them catches a piece that is
            // lost or repeated.
            EXPECT_EQ(elementTexts(document, "docAval").size(), c.equipmentItems);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, S2240Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
