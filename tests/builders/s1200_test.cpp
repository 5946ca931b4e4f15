/*
 * Builds S-1200 remuneration events from payroll tables and checks the messages, the built events
 * and the signed documents. A test first inserts the company, parameters and rubrics, then the
 * people and their payroll rows, and sets what it needs in the fixture's context. buildBlock then
 * hands the grid rows to MontarEventos, which leaves events in the fixture's component and
 * messages in its prompt. validDocuments prepares those events as signed documents, and items
 * reduces a document to short lines that can be compared. The context, component and prompt are
 * shared through the fixture, so the inserts and context changes must come before the build.
 */
#include "builders/periodic/s1200.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "builders/dispatch.h"
#include "payroll/bulk_insert.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::PayrollRow;

class S1200Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// The rubrics of company "001": "0380" is the parameters' excluded rubric, "0900" the FGTS base,
// "0880" the 13th salary's first installment, "0110" the pro-labore, "0120", "0008" and "0009"
// the self-employed payment and its INSS and IRRF. In FOLEVENT "0001" has a surcharge of 50,
// "0002" of 100, "0004" of 33.3333, and "0003" is not sent in S-1200; "0005" has no row.
void insertPayrollTables(BuilderFixture& fixture, const PayrollRow& parameterChanges = {}) {
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}, {"E_ATIVA2", "S"}});
    PayrollRow parameters{{"P_EMP", "001"},     {"P_EVE38", "0380"}, {"P_EVE_FGTS", "0900"},
                          {"P_EVE88A", "0880"}, {"P_AVU11", "0110"}, {"P_AVU12", "0120"},
                          {"P_EVE8", "0008"},   {"P_EVE9", "0009"}};
    // A change replaces the value of a column already in the list above; a column that is not
    // there is ignored. {"P_AVU11", ""}, for example, blanks the pro-labore rubric.
    for (const auto& [column, value] : parameterChanges) {
        for (auto& cell : parameters) {
            if (cell.first == column) cell.second = value;
        }
    }
    fixture.insert("FOLPARAM", parameters);
    fixture.insert("FOLFUNCA", {{"F_CO", "010"}, {"F_DE", "AUXILIAR"}});
    fixture.insert("FOLEVENT", {{"E_COD", "0001"}, {"E_ACR", "50"}, {"E_ESOCIAL_S1200", "S"}});
    // The S-1200 flag is left out here: only "N" keeps a rubric out of the event, so "0002" is
    // still sent.
    fixture.insert("FOLEVENT", {{"E_COD", "0002"}, {"E_ACR", "100"}});
    fixture.insert("FOLEVENT", {{"E_COD", "0003"}, {"E_ACR", "0"}, {"E_ESOCIAL_S1200", "N"}});
    fixture.insert("FOLEVENT", {{"E_COD", "0004"}});
    // Rows are inserted in hundredths; the factor's four places need a statement of their own.
    fixture.session().runWrite([](soci::session& sql) {
        sql << "UPDATE FOLEVENT SET E_ACR = 33.3333 WHERE E_COD = '0004'";
    });
}

void insertPerson(BuilderFixture& fixture, const std::string& code, const std::string& cpf,
                  const std::string& category, const PayrollRow& more = {}) {
    // The columns of `more` are appended, not merged, so a caller should bring only columns this
    // base row lacks. The company is fixed at "001", and the role "010" is the one
    // insertPayrollTables puts in FOLFUNCA.
    PayrollRow row{{"FP_COD", code}, {"FP_EMP", "001"},    {"FP_NOM", "PESSOA " + code},
                   {"FP_CIC", cpf},  {"FP_CAT", category}, {"FP_FUN", "010"}};
    row.insert(row.end(), more.begin(), more.end());
    fixture.insert("FOLFUNCI", row);
}

// A payroll row of worker `code` for November 2023 (FOLMOVIM) or its 13th salary (FOLDECIM).
void insertPayroll(BuilderFixture& fixture, const std::string& table, const std::string& code,
                   const PayrollRow& columns) {
    // The year and month agree with the competence "11/2023" that buildBlock fills in by default.
    // Any table other than FOLDECIM gets month 11.
    PayrollRow row{{"F_EMP", "001"},
                   {"F_ANO", "2023"},
                   {"F_MES", table == "FOLDECIM" ? "13" : "11"},
                   {"F_COD", code}};
    row.insert(row.end(), columns.begin(), columns.end());
    fixture.insert(table, row);
}

// Who a partner or a self-employed person is, for the remuneration of a person without S-2300.
const PayrollRow identification{
    {"FP_COMPLETO", "PESSOA DE NOME COMPLETO"}, {"FP_D13", "1980-04-02"}, {"FP_CBO", "121005"}};

// The block of every kind of row: an employee with every slot rule and exposure grade 2, a
// worker on accident leave (not exposed), a partner's pro-labore and a self-employed payment;
// the employee also has a 13th salary.
void insertBlockPeople(BuilderFixture& fixture) {
    // The last four columns serve the first installment of the 13th salary: the worker was paid on
    // 2023-11-20, and the amount the installment test expects, 1350.00, is 1500 less 100 and 50.
    insertPerson(
        fixture, "000001", "529.982.247-25", "101",
        {{"FP_DT1", "2023-11-20"}, {"FP_DT2", "1500"}, {"FP_F31", "100"}, {"FP_F30", "50"}});
    // A slot is a rubric, a quantity and a value under one number: F_CV1, F_CH1 and F_VA1. Rubric
    // "0005" fills two slots, one with value 0 and one with 75.5, so a slot is dropped for its
    // value and not for its code. F_TPR is 500 + 2500 + 75.5, the amount shown in the grid text of
    // blockRows.
    insertPayroll(fixture, "FOLMOVIM", "000001",
                  {{"F_CV1", "0001"}, {"F_CH1", "10"},   {"F_VA1", "500"},    {"F_CV2", "0002"},
                   {"F_CH2", "220"},  {"F_VA2", "2500"}, {"F_CV3", "0380"},   {"F_VA3", "100"},
                   {"F_CV4", "0003"}, {"F_VA4", "50"},   {"F_CV5", "0005"},   {"F_VA5", "0"},
                   {"F_CV6", "0005"}, {"F_CH6", "0"},    {"F_VA6", "75.5"},   {"F_CV7", "0006"},
                   {"F_CH7", "-2"},   {"F_VA7", "30"},   {"F_TPR", "3075.5"}, {"F_ESPECIAL", "2"}});
    // The rubric is one the month also pays, but with another value and no quantity, so an item
    // tells which of the two tables it came from: 3000 here, 2500 in FOLMOVIM.
    insertPayroll(fixture, "FOLDECIM", "000001",
                  {{"F_CV1", "0002"}, {"F_VA1", "3000"}, {"F_TPR", "3000"}, {"F_ESPECIAL", "2"}});
    insertPerson(fixture, "000002", "111.444.777-35", "101");
    // F_TPR is zero while F_BFG holds 2000. The only item expected from this row is the FGTS base
    // rubric with those 2000; the 40 of the slot must not appear.
    insertPayroll(fixture, "FOLMOVIM", "000002",
                  {{"F_CV1", "0002"},
                   {"F_VA1", "40"},
                   {"F_TPR", "0"},
                   {"F_BFG", "2000"},
                   {"F_ESPECIAL", "0"}});
    insertPerson(fixture, "000003", "123.456.789-09", "722", identification);
    // P_TPR is the pro-labore itself and is sent under the rubric of the parameters, "0110". The
    // numbered slots follow it with their own rubrics, and "0302" is dropped because its value is
    // 0.
    fixture.insert("FOLPROLA", {{"P_EMP", "001"},
                                {"P_ANO", "2023"},
                                {"P_MES", "11"},
                                {"P_COD", "000003"},
                                {"P_TPR", "5000"},
                                {"P_CV1", "0301"},
                                {"P_VA1", "200"},
                                {"P_CV2", "0302"},
                                {"P_VA2", "0"}});
    insertPerson(fixture, "000004", "987.654.321-00", "701", identification);
    // This table names no rubrics: the payment, INSS and IRRF go under the parameters' "0120",
    // "0008" and "0009". The IRRF is 0 here, so "0009" yields no item.
    fixture.insert("FOLAUTONOMO", {{"A_EMP", "001"},
                                   {"A_ANO", "2023"},
                                   {"A_MES", "11"},
                                   {"A_COD", "000004"},
                                   {"A_VLR", "1200"},
                                   {"A_INSS", "132"},
                                   {"A_IRRF", "0"}});
}

// The grid rows of the block, as worker code and shown text. Tests pick them by index, so the
// order matters: two employees, the partner, then the self-employed person. The texts of the last
// two begin with the marks [P] and [A], which a test keeps when it writes such rows itself.
const std::vector<std::pair<std::string, std::string>> blockRows{
    {"000001", "PESSOA 000001 [+] 3.075,50 [-] 0,00"},
    {"000002", "PESSOA 000002 [+] 0,00 [-] 0,00"},
    {"000003", "[P] PESSOA 000003"},
    {"000004", "[A] PESSOA 000004"},
};

// Runs the block build for one layout version. The same fixture can be built again with another
// version, since the version, the rows and the messages are set anew on each call. The rows are
// moved into the context, and the build may change their text there; the caller's list and
// blockRows stay as they were.
void buildBlock(BuilderFixture& fixture, TVersaoeSocial version,
                std::vector<std::pair<std::string, std::string>> rows = blockRows) {
    // The component and the context each hold the version, so both are set before the build.
    test_support::configureForVersion(fixture.component(), version);
    fixture.context.version = version;
    fixture.context.block.number = 1;
    fixture.context.block.rows = std::move(rows);
    // A competence set by the caller is kept; on a second build of the same fixture the one filled
    // in here is still there.
    if (fixture.context.period.competence.empty()) fixture.context.period.competence = "11/2023";
    // Without this, a test that builds several versions on one fixture would also see the messages
    // of the earlier builds.
    fixture.prompt.messages.clear();
    builders::MontarEventos(builders::dispatchRow("S-1200"), fixture.context, fixture.session(),
                            fixture.component().Eventos(), fixture.prompt);
}

// Each itensRemun as "code qtd factor value", "-" for what is not sent.
std::vector<std::string> items(const std::string& document) {
    std::vector<std::string> shown;
    // Items come in document order, so comparing the result with a list checks their order as well
    // as their content.
    for (const std::string& item : test_support::elementTexts(document, "itensRemun")) {
        const auto part = [&](const char* name) {
            // elementText answers "(ausente)" for an element that is not in the item. A rubric
            // with quantity 220, factor 100 and value 2500 is therefore shown as "0002 220.00 -
            // 2500.00".
            const std::string text = elementText(item, name);
            return text == "(ausente)" ? std::string("-") : text;
        };
        shown.push_back(part("codRubr") + " " + part("qtdRubr") + " " + part("fatorRubr") + " " +
                        part("vrRubr"));
    }
    return shown;
}

// The signed documents of the block, each valid.
std::vector<std::string> validDocuments(BuilderFixture& fixture) {
    std::vector<std::string> documents;
    for (const auto& built : fixture.prepare()) {
        // A failed expectation does not end the loop: an invalid document is reported with its
        // message and still returned, so positions in the list stay those of the prepared events.
        EXPECT_TRUE(built.valid) << built.message;
        documents.push_back(built.signedDocument);
    }
    return documents;
}

TEST_P(S1200Test, EveryKindOfRowBecomesAValidSignedEventInEveryLayout) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertBlockPeople(fixture);
    // The tables are filled once and the same rows are built again for each version that has an
    // S-1200 schema. The four documents expected each time also mean that events of the previous
    // version must not pile up.
    for (const TVersaoeSocial version :
         test_support::versionsWithSchema(esocial::TTipoEvento::teS1200)) {
        SCOPED_TRACE(esocial::versionName(version));
        buildBlock(fixture, version);
        EXPECT_TRUE(fixture.prompt.messages.empty());
        const auto documents = validDocuments(fixture);
        // This must stop the test when it fails, because the documents are then read by fixed
        // index, up to 3.
        ASSERT_EQ(documents.size(), 4u);
        for (const std::string& document : documents) {
            EXPECT_NE(document.find("<Signature"), std::string::npos);
            EXPECT_EQ(elementText(document, "perApur"), "2023-11");
            EXPECT_EQ(elementText(document, "indRetif"), "1");
            EXPECT_EQ(elementText(document, "codLotacao"), "001");
            // In the S layouts each item carries one indApurIR, so their number must equal that of
            // the items; in the other layouts the element must not appear at all.
            EXPECT_EQ(test_support::elementTexts(document, "indApurIR").size(),
                      esocial::isSLayout(version) ? items(document).size() : 0u);
        }
        // Documents follow the order of the rows, so index 0 is the first employee. The CPF is
        // stored with punctuation and sent as digits alone.
        EXPECT_EQ(elementText(documents[0], "cpfTrab"), "52998224725");
        EXPECT_EQ(elementText(documents[0], "matricula"), "000001");
        EXPECT_EQ(elementText(documents[0], "grauExp"), "2");
        // Not exposed: the employee's remuneration says so.
        EXPECT_EQ(elementText(documents[1], "grauExp"), "1");
        EXPECT_EQ(elementText(documents[2], "codCateg"), "722");
        EXPECT_EQ(elementText(documents[2], "matricula"), "(ausente)");
        EXPECT_EQ(elementText(documents[3], "matricula"), "(ausente)");
        for (const std::size_t person : {2u, 3u}) {
            // A partner and a self-employed person are not exposed by their category, and the
            // service, with no S-2300 of theirs, learns who they are from the remuneration.
            EXPECT_EQ(elementText(documents[person], "grauExp"), "(ausente)");
            EXPECT_EQ(elementText(documents[person], "nmTrab"), "PESSOA DE NOME COMPLETO");
            EXPECT_EQ(elementText(documents[person], "dtNascto"), "1980-04-02");
            EXPECT_EQ(elementText(documents[person], "codCBO"), "121005");
        }
        // An employee is not introduced by the remuneration, unlike the two people above.
        EXPECT_EQ(elementText(documents[0], "infoComplem"), "(ausente)");
    }
}

TEST_P(S1200Test, EachKindOfRowSendsItsItems) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertBlockPeople(fixture);
    buildBlock(fixture, TVersaoeSocial::veS01_03_00);
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), 4u);
    // One list for each row of blockRows, in the same order. The quantities 0.10 and 1.00 of the
    // last three come from no column of the inserted rows; the build supplies them.
    const std::vector<std::vector<std::string>> expected{
        // The excluded rubric, the rubric kept out of S-1200 and the slot without value go; a
        // factor of 100 is not sent, nor is a rubric without FOLEVENT row given one.
        // A negative quantity (a correction) goes without quantity, which must be positive.
        {"0001 10.00 50.00 500.00", "0002 220.00 - 2500.00", "0005 - - 75.50", "0006 - - 30.00"},
        // On accident leave: the FGTS base alone, whatever the slots hold.
        {"0900 0.10 - 2000.00"},
        {"0110 1.00 - 5000.00", "0301 1.00 - 200.00"},
        {"0120 1.00 - 1200.00", "0008 1.00 - 132.00"},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(blockRows[row].first);
        // The comparison covers the whole list, so an extra item, a lacking one or a changed order
        // fails too.
        EXPECT_EQ(items(documents[row]), expected[row]);
    }
}

// The categories that must tell the exposure (employees, public servants, casual workers and the
// cooperative members 731, 734, 738) send the grade, 1 for a worker not exposed; the others must
// not send it. A grade outside the table refuses the worker alone.
TEST_P(S1200Test, ExposureGradeIsSentForTheCategoriesThatMustTellIt) {
    struct Case {
        std::string category;
        std::string especial;  // F_ESPECIAL
        // The expected element, "(ausente)" when it must not be sent. "recusado" marks a worker
        // who gets no event; it is never compared with a document.
        std::string grauExp;
    };
    // The refused case must stay last. The checks below stop one short of the end and match
    // documents to cases by index, so a refusal in the middle would shift those after it. For
    // category "901" a grade is present in the payroll and still not sent.
    const std::vector<Case> cases{
        {"101", "0", "1"},         {"101", "", "1"},         {"101", "1", "1"},
        {"101", "3", "3"},         {"103", "4", "4"},        {"301", "", "1"},
        {"901", "2", "(ausente)"}, {"721", "", "(ausente)"}, {"101", "5", "recusado"},
    };
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // The index is the last digit of the six-digit code, so this holds for up to ten cases.
        // The refused case, at index 8, is the worker 000018 named in the message below.
        const std::string code = "00001" + std::to_string(index);
        insertPerson(fixture, code, "529.982.247-25", cases[index].category);
        insertPayroll(fixture, "FOLMOVIM", code,
                      {{"F_CV1", "0002"},
                       {"F_VA1", "100"},
                       {"F_TPR", "100"},
                       {"F_ESPECIAL", cases[index].especial}});
        rows.emplace_back(code, "PESSOA");
    }
    buildBlock(fixture, TVersaoeSocial::veS01_02_00, rows);
    // Comparing the whole list also proves that the other workers raised no message, among them
    // the one whose F_ESPECIAL is empty.
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Funcionário 000018: o valor \"5\" de grau de exposição a "
                                       "agentes nocivos (F_ESPECIAL) não corresponde a nenhum "
                                       "código do eSocial."});
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), cases.size() - 1);
    for (std::size_t index = 0; index + 1 < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].category + " F_ESPECIAL " + cases[index].especial);
        EXPECT_EQ(elementText(documents[index], "grauExp"), cases[index].grauExp);
    }
}

// A partner or a self-employed person without a known S-2300 is made known by the remuneration
// (name, birth date and, for their categories, the occupation); with the receipt of their S-2300
// in the payroll log, by that event alone. A value the payroll lacks refuses that person alone.
TEST_P(S1200Test, PartnersAndSelfEmployedWithoutS2300AreIdentifiedByTheirRemuneration) {
    struct Case {
        std::string name;
        PayrollRow person;   // FOLFUNCI columns of the partner, besides code, CPF and role
        bool registered;     // the log keeps the receipt of their S-2300
        std::string nmTrab;  // of the partner's event; "recusado" when it is not built
        std::string refusal;
    };
    // With no FP_COMPLETO, the name falls back to the short FP_NOM, which insertPerson makes
    // "PESSOA 000003". The person with an S-2300 has neither birth date nor CBO and is not
    // refused, since those are required only when the remuneration has to identify the person.
    const std::vector<Case> cases{
        {"sem S-2300", identification, false, "PESSOA DE NOME COMPLETO", ""},
        {"só o nome curto",
         {{"FP_D13", "1980-04-02"}, {"FP_CBO", "121005"}},
         false,
         "PESSOA 000003",
         ""},
        {"com S-2300", {}, true, "(ausente)", ""},
        {"sem data de nascimento",
         {{"FP_CBO", "121005"}},
         false,
         "recusado",
         "Funcionário 000003: sem a data de nascimento (FP_D13), exigida na remuneração de quem "
         "não tem o evento S-2300."},
        {"sem CBO",
         {{"FP_D13", "1980-04-02"}},
         false,
         "recusado",
         "Funcionário 000003: sem o CBO (FP_CBO), exigido na remuneração de quem não tem o "
         "evento S-2300."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BuilderFixture fixture(GetParam());
        insertPayrollTables(fixture);
        insertBlockPeople(fixture);
        // insertBlockPeople has already stored this partner with full identification. That row
        // must go first, or the code would have two people in the company; the partner's FOLPROLA
        // row stays and is what gets built.
        fixture.session().runWrite(
            [](soci::session& sql) { sql << "DELETE FROM FOLFUNCI WHERE FP_COD = '000003'"; });
        insertPerson(fixture, "000003", "123.456.789-09", "722", test.person);
        if (test.registered) {
            // The receipt is logged for the partner alone, so the self-employed person 000004 must
            // still be identified by the remuneration in every case.
            fixture.insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                                   {"PR_REG", "S-2300"},
                                                   {"PR_COD", "000003"},
                                                   {"PR_RECIBO", "1.1.0000000000777777777"}});
        }
        buildBlock(fixture, TVersaoeSocial::veS01_03_00, {blockRows[2], blockRows[3]});
        EXPECT_EQ(fixture.prompt.messages, test.refusal.empty()
                                               ? std::vector<std::string>{}
                                               : std::vector<std::string>{test.refusal});
        const auto documents = validDocuments(fixture);
        // The self-employed person of the block is built whatever happens to the partner.
        ASSERT_EQ(documents.size(), test.refusal.empty() ? 2u : 1u);
        // The self-employed person is last in the block, so this is the right document both when
        // the partner has one and when the partner was refused.
        EXPECT_EQ(elementText(documents.back(), "nmTrab"), "PESSOA DE NOME COMPLETO");
        // After a refusal the only document is the self-employed person's, and the partner's
        // checks below would read the wrong one.
        if (!test.refusal.empty()) continue;
        EXPECT_EQ(elementText(documents[0], "nmTrab"), test.nmTrab);
        // With a known S-2300 the occupation is left out together with the name.
        EXPECT_EQ(elementText(documents[0], "codCBO"), test.registered ? "(ausente)" : "121005");
    }
}

TEST_P(S1200Test, TheAnnualKindReadsTheThirteenthSalaryOfTheYear) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertBlockPeople(fixture);
    // The kind of period decides which table is read, so it is set before the build. The
    // competence stays the default 11/2023, of which only the year is sent.
    fixture.context.period.kind = "Anual (13º)";
    buildBlock(fixture, TVersaoeSocial::veS01_02_00, {blockRows[0]});
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(elementText(documents[0], "indApuracao"), "2");
    EXPECT_EQ(elementText(documents[0], "perApur"), "2023");
    // The value 3000 is that of the FOLDECIM row; the month's slot for the same rubric has
    // quantity 220 and value 2500. The first dash is the quantity the row lacks, the second the
    // factor of 100 that is not sent.
    EXPECT_EQ(items(documents[0]), std::vector<std::string>{"0002 - - 3000.00"});
}

TEST_P(S1200Test, TheFirstInstallmentGoesWithTheMonthOfWorkersPaidOnItsDate) {
    struct Case {
        std::string kind;
        std::string installmentDate;
        bool inSlots;  // the month's slots already pay the installment's rubric
        // Whether the build itself adds the installment, as an item and as a note in the grid
        // text.
        bool added;
    };
    // The first case meets all the conditions: the combined kind, a date equal to the worker's
    // FP_DT1, and no slot with the rubric. Each of the others breaks just one of them.
    const std::vector<Case> cases{
        {"1ª Parc 13º + Mensal", "20/11/2023", false, true},
        {"1ª Parc 13º + Mensal", "21/11/2023", false, false},
        {"Mensal", "20/11/2023", false, false},
        {"1ª Parc 13º + Mensal", "20/11/2023", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind + " " + test.installmentDate);
        BuilderFixture fixture(GetParam());
        insertPayrollTables(fixture);
        insertBlockPeople(fixture);
        if (test.inSlots) {
            fixture.session().runWrite([](soci::session& sql) {
                // The slot holds the same rubric and value the rule would add, so a double payment
                // would show as two equal items.
                sql << "UPDATE FOLMOVIM SET F_CV10 = '0880', F_VA10 = 1350 WHERE F_COD = '000001'";
            });
        }
        fixture.context.period.kind = test.kind;
        fixture.context.period.firstInstallmentDate = test.installmentDate;
        buildBlock(fixture, TVersaoeSocial::veS01_02_00, {blockRows[0]});
        const auto documents = validDocuments(fixture);
        ASSERT_EQ(documents.size(), 1u);
        const auto sent = items(documents[0]);
        // The installment is paid once: by the rule, or by the slot that holds it.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "0880 - - 1350.00"),
                  test.added || test.inSlots ? 1 : 0);
        // The text is read back from the context because the build writes the note there. When a
        // slot already pays the installment, the item is sent but the text gets no note.
        const std::string& text = fixture.context.block.rows[0].second;
        EXPECT_EQ(text, blockRows[0].second + (test.added ? "  (Dec.Terc: 1.350,00)" : ""));
    }
}

// A worker's S-1200 rectifies only the event whose receipt is known: kept by the payroll log for
// the worker and the period, or listed by the installation for the competence. Without one the
// event is an original, whatever the competence.
TEST_P(S1200Test, ARemunerationRectifiesOnlyWithTheReceiptOfTheWorkersEarlierEvent) {
    struct Case {
        std::string name;
        std::string competence;
        std::string worker;
        std::string loggedPeriod;  // PD_COD of the worker's receipt in the log; "" for none
        std::string indRetif;
        std::string nrRecibo;
    };
    const std::string listed = "1.1.0000000000123456789";
    const std::string logged = "1.1.0000000000555555555";
    // The lists are keyed by competence, and an entry is a receipt, a space and the worker's code.
    // The second entry belongs to a worker who is not in the block, so its receipt must not be
    // used for anyone here. "03/2022" is a known competence with an empty list.
    const builders::RectificationLists lists{
        {"02/2022", {listed + " 000001", "1.1.0000000000999999999 000009"}}, {"03/2022", {}}};
    // The logged period is year and month, so "202204" answers for the competence 04/2022 and
    // "202203" does not. In the case where both sources have a receipt, the one in the log is
    // sent.
    const std::vector<Case> cases{
        {"recibo listado", "02/2022", "000001", "", "2", listed},
        {"competência listada, funcionário sem recibo", "02/2022", "000002", "", "1", "(ausente)"},
        {"competência sem recibos", "03/2022", "000001", "", "1", "(ausente)"},
        {"recibo do período no log", "04/2022", "000001", "202204", "2", logged},
        {"o log vale sobre a lista", "02/2022", "000001", "202202", "2", logged},
        {"recibo de outro período no log", "04/2022", "000001", "202203", "1", "(ausente)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BuilderFixture fixture(GetParam());
        insertPayrollTables(fixture);
        const std::string month = test.competence.substr(0, 2);
        // Both workers have a payroll row in every case, though the block lists only the one under
        // test.
        for (const char* code : {"000001", "000002"}) {
            insertPerson(fixture, code, "529.982.247-25", "101");
            fixture.insert("FOLMOVIM", {{"F_EMP", "001"},
                                        {"F_ANO", "2022"},
                                        {"F_MES", month},
                                        {"F_COD", code},
                                        {"F_CV1", "0002"},
                                        {"F_VA1", "10"},
                                        {"F_TPR", "10"}});
        }
        if (!test.loggedPeriod.empty()) {
            // This row carries the worker in PD_FUN and the period in PD_COD.
            fixture.insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                                       {"PD_REG", "S-1200"},
                                                       {"PD_COD", test.loggedPeriod},
                                                       {"PD_FUN", test.worker},
                                                       {"PD_PROTOCOL", "1.2.202204.0000001"},
                                                       {"PD_RECIBO", logged}});
        }
        fixture.context.period.competence = test.competence;
        fixture.context.block.rows = {{test.worker, "PESSOA"}};
        test_support::configureForVersion(fixture.component(), TVersaoeSocial::veS01_02_00);
        // buildRemunerations is called directly because it takes the rectification lists as an
        // argument, which buildBlock has no way to pass. The steps of buildBlock needed here are
        // therefore repeated above: the competence, the rows and the component's version.
        builders::buildRemunerations(fixture.context, fixture.session(),
                                     fixture.component().Eventos(), lists);
        const auto documents = validDocuments(fixture);
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_EQ(elementText(documents[0], "indRetif"), test.indRetif);
        // The receipt goes with indRetif 2 alone; an original must not carry the element.
        EXPECT_EQ(elementText(documents[0], "nrRecibo"), test.nrRecibo);
    }
}

TEST_P(S1200Test, RowsThatCannotBeBuiltAreToldAndTheOtherRowsAreBuilt) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertBlockPeople(fixture);
    // A worker whose CPF lacks digits is refused alone.
    insertPerson(fixture, "000088", "529.982.247", "101");
    insertPayroll(fixture, "FOLMOVIM", "000088",
                  {{"F_CV1", "0002"}, {"F_VA1", "10"}, {"F_TPR", "10"}});
    // The two rows that fail stand between two good ones, so the test shows that a failure neither
    // ends the block nor drops the row after it. Worker 000077 is in no table; 000088 has a person
    // and a payroll row, but a CPF of nine digits instead of eleven.
    buildBlock(
        fixture, TVersaoeSocial::veS01_02_00,
        {blockRows[0], {"000077", "PESSOA 000077"}, {"000088", "PESSOA 000088"}, blockRows[1]});
    // The messages are read by index below, in the order of the rows.
    ASSERT_EQ(fixture.prompt.messages.size(), 2u);
    EXPECT_EQ(fixture.prompt.messages[0], "Registro 000077 não Localizado.");
    EXPECT_NE(fixture.prompt.messages[1].find("000088"), std::string::npos)
        << fixture.prompt.messages[1];
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), 2u);
    // The second document belongs to the last row of the block, which was reached past both
    // failures.
    EXPECT_EQ(elementText(documents[1], "matricula"), "000002");
}

TEST_P(S1200Test, ALongBlockBuildsEveryWorkerInGridOrder) {
    // Longer than the lists of values some databases take in one statement.
    constexpr int workers = 1100;
    constexpr int missing = 700;  // listed in the grid, without a payroll row
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    // Pads the number with zeros to the six places of a worker code: 7 gives "000007" and 1100
    // gives "001100". It takes numbers of at most six digits.
    const auto code = [](int number) {
        const std::string digits = std::to_string(number);
        return std::string(6 - digits.size(), '0') + digits;
    };
    fixture.session().runWrite([&](soci::session& sql) {
        payroll::BulkInsert people(sql, payroll::payrollTable("FOLFUNCI"),
                                   {"FP_COD", "FP_EMP", "FP_NOM", "FP_CIC", "FP_CAT", "FP_FUN"});
        payroll::BulkInsert payroll(
            sql, payroll::payrollTable("FOLMOVIM"),
            {"F_EMP", "F_ANO", "F_MES", "F_COD", "F_CV1", "F_VA1", "F_TPR"});
        for (int number = 1; number <= workers; ++number) {
            people.beginRow();
            for (const auto& [column, value] :
                 PayrollRow{{"FP_COD", code(number)},
                            {"FP_EMP", "001"},
                            {"FP_NOM", "PESSOA"},
                            {"FP_CIC", test_support::representativeWorker(number).cpf},
                            {"FP_CAT", "101"},
                            {"FP_FUN", "010"}}) {
                people.set(column, value);
            }
            people.endRow();
            // The person has been stored by now, so this worker exists in FOLFUNCI and lacks only
            // the FOLMOVIM row. That alone must lead to the "não Localizado" message.
            if (number == missing) continue;
            payroll.beginRow();
            for (const auto& [column, value] : PayrollRow{{"F_EMP", "001"},
                                                          {"F_ANO", "2023"},
                                                          {"F_MES", "11"},
                                                          {"F_COD", code(number)},
                                                          {"F_CV1", "0002"}}) {
                payroll.set(column, value);
            }
            payroll.set("F_VA1", payroll::Cents{100 * number});
            payroll.set("F_TPR", payroll::Cents{100 * number});
            payroll.endRow();
        }
        people.finish();
        payroll.finish();
    });
    // The grid lists the workers from the last code to the first.
    std::vector<std::pair<std::string, std::string>> rows;
    // This is the reverse of the order of insertion and of the codes, so events that came in the
    // order of the tables would not match.
    for (int number = workers; number >= 1; --number) rows.emplace_back(code(number), "PESSOA");
    buildBlock(fixture, TVersaoeSocial::veS01_02_00, rows);

    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Registro " + code(missing) + " não Localizado."});
    auto& events = fixture.component().Eventos().Periodicos.S1200;
    // 1100 workers less the one without payroll leave 1099 events.
    ASSERT_EQ(events.Count(), static_cast<std::size_t>(workers - 1));
    int number = workers;
    for (std::size_t index = 0; index < events.Count(); ++index, --number) {
        // `number` is the worker expected at `index` and steps over the one without an event:
        // index 399 is worker 701, index 400 would be 700 and becomes 699, and the last index,
        // 1098, is worker 1.
        if (number == missing) --number;
        // The check stops at the first mismatch, since one lost or misplaced worker would shift
        // all that follow. It reads the built events directly; nothing is signed in this test.
        ASSERT_EQ(test_support::valueText(events[index].body().value(
                      "dmDev/infoPerApur/ideEstabLot/remunPerApur/matricula")),
                  code(number))
            << index;
    }
}

TEST_P(S1200Test, AMissingProLaboreOrSelfEmployedRubricEndsTheBlock) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"P_AVU11",
         "Provento para Prolabore não definido no cadastro de Parâmetros da Folha de Pagamento"},
        {"P_AVU12",
         "Provento para Autônomo não definido no cadastro de Parâmetros da Folha de Pagamento"},
    };
    // Unlike a worker who cannot be built, a missing rubric in the parameters ends the whole
    // block: the row after it, a valid employee, must get neither an event nor a message.
    for (const auto& [column, message] : cases) {
        SCOPED_TRACE(column);
        BuilderFixture fixture(GetParam());
        insertPayrollTables(fixture, {{column, ""}});
        insertBlockPeople(fixture);
        // The self-employed row comes before the partner's, so each message stops what follows.
        buildBlock(fixture, TVersaoeSocial::veS01_02_00,
                   {blockRows[0], column == "P_AVU11" ? blockRows[2] : blockRows[3], blockRows[1]});
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{message});
        // The events built before the message stay.
        EXPECT_EQ(validDocuments(fixture).size(), 1u);
    }
}

TEST_P(S1200Test, ARunForOneWorkerBuildsOnlyThatWorker) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertBlockPeople(fixture);
    // The worker is set in both the block and the period of the context. The block still lists all
    // four rows, and the three left out must pass without a message.
    fixture.context.block.onlyWorker = "000002";
    fixture.context.period.onlyWorker = "000002";
    buildBlock(fixture, TVersaoeSocial::veS01_02_00);
    EXPECT_TRUE(fixture.prompt.messages.empty());
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(elementText(documents[0], "matricula"), "000002");
}

TEST_P(S1200Test, AFactorWithMoreThanTwoPlacesIsSentCutWithAnAlert) {
    BuilderFixture fixture(GetParam());
    insertPayrollTables(fixture);
    insertPerson(fixture, "000001", "529.982.247-25", "101");
    // Rubric "0004" has the factor 33.3333 and "0001" has 50. The alert must name only the first,
    // with both the stored factor and the one sent.
    insertPayroll(fixture, "FOLMOVIM", "000001",
                  {{"F_CV1", "0004"},
                   {"F_VA1", "100"},
                   {"F_CV2", "0001"},
                   {"F_VA2", "10"},
                   {"F_TPR", "110"}});
    buildBlock(fixture, TVersaoeSocial::veS01_02_00, {{"000001", "PESSOA"}});
    // The alert is kept on the event and does not go to the prompt, and the event is still built
    // and valid.
    const auto& event = fixture.component().Eventos().Periodicos.S1200[0];
    EXPECT_EQ(event.TextoAlertas,
              "fatorRubr: Rubrica 0004: fator 33.3333 enviado com duas casas decimais (33.33).");
    const auto documents = validDocuments(fixture);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(items(documents[0]),
              (std::vector<std::string>{"0004 - 33.33 100.00", "0001 - 50.00 10.00"}));
}

// One code in two companies, each with its own person and CPF: the event of a payroll row
// carries the CPF of the row's company, for every kind of row, whether or not the companies are
// consolidated.
TEST_P(S1200Test, AWorkerCodeSharedByTwoCompaniesSendsTheCpfOfThePayrollRowsCompany) {
    const std::vector<std::pair<std::string, std::string>> people{{"001", "529.982.247-25"},
                                                                  {"002", "111.444.777-35"}};
    struct Case {
        const char* payrollCompany;
        const char* currentCompany;
        const char* consolidation;
        const char* cpfTrab;
    };
    // In the first two cases the payroll belongs to the current company. In the third the current
    // company is "001" and, with consolidation on, the row comes from "002", so taking the CPF
    // from the current company would send the wrong one.
    const std::vector<Case> cases{{"001", "001", "N", "52998224725"},
                                  {"002", "002", "N", "11144477735"},
                                  {"002", "001", "S", "11144477735"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("folha da empresa ") + c.payrollCompany + ", empresa " +
                     c.currentCompany + ", consolidação " + c.consolidation);
        BuilderFixture fixture(GetParam());
        insertPayrollTables(fixture);
        fixture.insert("CTBEMPR2", {{"E_CO", "002"}, {"E_NO", "OUTRA"}, {"E_ATIVA2", "S"}});
        // Both rubrics are filled for this company too, because an empty one ends the block at the
        // partner's or the self-employed person's row.
        fixture.insert("FOLPARAM", {{"P_EMP", "002"}, {"P_AVU11", "0110"}, {"P_AVU12", "0120"}});
        for (const auto& [company, cpf] : people) {
            for (const char* code : {"000001", "000003", "000004"}) {
                // insertPerson always stores company "001", so the row is put together here. The
                // three codes exist in both companies and differ in CPF and name; a search by code
                // alone would find two people.
                PayrollRow person{
                    {"FP_EMP", company}, {"FP_COD", code},  {"FP_NOM", "PESSOA " + company},
                    {"FP_CIC", cpf},     {"FP_CAT", "101"}, {"FP_FUN", "010"}};
                person.insert(person.end(), identification.begin(), identification.end());
                fixture.insert("FOLFUNCI", person);
            }
        }
        const std::string company = c.payrollCompany;
        // Only one company has payroll rows in each case, one for each kind of row, so the company
        // of the row is never in doubt.
        fixture.insert("FOLMOVIM", {{"F_EMP", company},
                                    {"F_ANO", "2023"},
                                    {"F_MES", "11"},
                                    {"F_COD", "000001"},
                                    {"F_CV1", "0002"},
                                    {"F_VA1", "100"},
                                    {"F_TPR", "100"}});
        fixture.insert("FOLPROLA", {{"P_EMP", company},
                                    {"P_ANO", "2023"},
                                    {"P_MES", "11"},
                                    {"P_COD", "000003"},
                                    {"P_TPR", "5000"}});
        fixture.insert("FOLAUTONOMO", {{"A_EMP", company},
                                       {"A_ANO", "2023"},
                                       {"A_MES", "11"},
                                       {"A_COD", "000004"},
                                       {"A_VLR", "1200"}});
        // The current company and the consolidation flag are part of the context the build reads,
        // so they are set before it.
        fixture.context.companyCode = c.currentCompany;
        fixture.context.consolidationFlag = c.consolidation;
        buildBlock(fixture, TVersaoeSocial::veS01_02_00,
                   {{"000001", "PESSOA"}, {"000003", "[P] PESSOA"}, {"000004", "[A] PESSOA"}});
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{});
        auto& events = fixture.component().Eventos().Periodicos.S1200;
        ASSERT_EQ(events.Count(), 3u);
        // The employee, the partner and the self-employed person must all carry the same CPF,
        // since the three codes share one within a company. It is read from the built events,
        // without preparing documents.
        for (std::size_t index = 0; index < events.Count(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(test_support::valueText(events[index].body().value("ideTrabalhador/cpfTrab")),
                      c.cpfTrab);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, S1200Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
