/*
 * Checks the S-1210 payment event from payroll rows to signed XML: what net value is paid, in
 * which month's event, to which CPF, and with which alimony and health-plan details. A test
 * inserts company, worker and payroll rows through a BuilderFixture, fills in the block of workers
 * and the period in the fixture's context, builds the event and reads elements back from the
 * signed documents. A worker's index fixes its code and its CPF, so documents are matched to
 * workers by their position in the block. The context has to be complete before the build, and one
 * fixture is often built several times over the same rows. Two tests also build the S-1200 or
 * S-1010 and compare it with the payments.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::PayrollRow;

// The parameter is the backend under test, which each test body hands to its BuilderFixture
// through GetParam().
class S1210Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    // The requirement sits in SetUp because gtest does not run a test's body after a skip or a
    // fatal failure raised here, so the bodies can open their fixture without a check of their
    // own.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// Company "001" with its parameters: "950" is the net-pay rubric kept out of the net value,
// "014" the rubric of the 13th salary's first installment. Rubric "520" is a health plan.
void insertCompany(BuilderFixture& fixture) {
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_ATIVA2", "S"}});
    // Code "010" is the one that insertPaidWorker writes in FP_FUN, so the two must change
    // together.
    fixture.insert("FOLFUNCA", {{"F_CO", "010"}});
    fixture.insert("FOLPARAM", {{"P_EMP", "001"}, {"P_EVE38", "950"}, {"P_EVE88A", "014"}});
    // The operator's CNPJ is stored with its mask on purpose: the first test expects cnpjOper to
    // come out as the bare digits 11222333000181.
    fixture.insert("FOLEVENT", {{"E_COD", "520"},
                                {"E_CLASS1", "25"},
                                {"E_PS_CNPJ", "11.222.333/0001-81"},
                                {"E_PS_ANS", "123456"}});
    // The counterpart of "520": the same class, but a blank CNPJ and no ANS number, so that a
    // value paid under it can be shown to be left out.
    fixture.insert("FOLEVENT", {{"E_COD", "521"}, {"E_CLASS1", "25"}, {"E_PS_CNPJ", " "}});
}

// Pads the number with zeros to six characters: index 0 gives "000100" and index 5 gives "000105",
// the codes seen in the expected messages. The index must stay below 999900, because a seven-digit
// number would make the unsigned subtraction wrap around and the string constructor throw.
std::string workerCode(int index) {
    const std::string number = std::to_string(100 + index);
    return std::string(6 - number.size(), '0') + number;
}

// Worker `index` (code 100 + index, a CPF of its own) and its payroll of the table and month;
// `worker` and `payroll` add columns to the FOLFUNCI and payroll rows.
void insertPaidWorker(BuilderFixture& fixture, int index, const PayrollRow& payroll,
                      const PayrollRow& worker = {}, const std::string& table = "FOLMOVIM",
                      const std::string& month = "05") {
    // The CPF comes from the representative worker of the same index, which is how the tests know
    // whose document they are reading. The company is fixed at "001", so the test with two
    // companies inserts its workers by hand.
    PayrollRow person{{"FP_EMP", "001"},
                      {"FP_COD", workerCode(index)},
                      {"FP_NOM", "TRABALHADOR " + std::to_string(index)},
                      {"FP_CIC", test_support::representativeWorker(index).cpf},
                      {"FP_FUN", "010"},
                      {"FP_CAT", "101"}};
    // The extra columns are appended after the fixed ones with no look for duplicates, so a caller
    // should pass only columns that are not already listed above.
    person.insert(person.end(), worker.begin(), worker.end());
    fixture.insert("FOLFUNCI", person);
    // The year is fixed at 2023 to agree with the competence in setPeriod. An annual payroll is
    // the same row written to FOLDECIM with month "13".
    PayrollRow row{
        {"F_EMP", "001"}, {"F_ANO", "2023"}, {"F_MES", month}, {"F_COD", workerCode(index)}};
    row.insert(row.end(), payroll.begin(), payroll.end());
    fixture.insert(table, row);
}

// Lists the workers from index 0 to workers - 1 in that order, whether or not their rows were
// inserted; the test of the missing worker depends on this.
void setBlock(BuilderFixture& fixture, int workers) {
    // The whole block is replaced, so anything a test sets in it, such as onlyWorker, has to be
    // set after this call.
    fixture.context.block = {1, {}, ""};
    for (int index = 0; index < workers; ++index) {
        fixture.context.block.rows.emplace_back(workerCode(index), "TRABALHADOR");
    }
}

// Only the kind varies between tests: the May 2023 payroll is paid on 5 June and the first
// installment on 20 May. The thirteenthPaymentDate is left as it was, so a test may set it before
// or after this call.
void setPeriod(BuilderFixture& fixture, const std::string& kind) {
    fixture.context.period.competence = "05/2023";
    fixture.context.period.kind = kind;
    fixture.context.period.paymentDate = "05/06/2023";
    fixture.context.period.firstInstallmentDate = "20/05/2023";
}

// The block built under the version, each event written, signed and valid; their documents.
std::vector<std::string> validDocuments(BuilderFixture& fixture, TVersaoeSocial version) {
    fixture.build("S-1210", "", version);
    EXPECT_TRUE(fixture.prompt.messages.empty())
        << (fixture.prompt.messages.empty() ? "" : fixture.prompt.messages.front());
    std::vector<std::string> documents;
    for (const auto& built : fixture.prepare()) {
        EXPECT_TRUE(built.valid) << built.message;
        EXPECT_NE(built.signedDocument.find("<Signature"), std::string::npos);
        documents.push_back(built.signedDocument);
    }
    return documents;
}

TEST_P(S1210Test, BlockOfWorkersGivesOneValidSignedPaymentEachInEveryLayout) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    // Worker 0 earns 2000.00 under "001" and pays 150.00 under the health plan "520", hence the
    // net value of 1850.00 expected below.
    insertPaidWorker(
        fixture, 0,
        {{"F_CV1", "001"}, {"F_VA1", "2000.00"}, {"F_CV2", "520"}, {"F_VA2", "150.00"}});
    // Dismissed on 20 April, paid the rest with the May payroll.
    insertPaidWorker(fixture, 1, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}, {"F_CDE", "01"}},
                     {{"FP_DDE", "2023-04-20"}});
    // The 600.00 deducted under "515" is the sum of the two alimonies of 300.00 inserted further
    // down for this worker.
    insertPaidWorker(
        fixture, 2,
        {{"F_CV1", "001"}, {"F_VA1", "3000.00"}, {"F_CV2", "515"}, {"F_VA2", "600.00"}});
    fixture.insert("FOLFOLHA_EVENTOS", {{"FE_EMP", "001"},
                                        {"FE_ANO", "2023"},
                                        {"FE_MES", "05"},
                                        {"FE_COD", workerCode(0)},
                                        {"FE_EVE", "520"},
                                        {"FE_VLR", "150.00"}});
    // A health-plan rubric without its operator is not sent.
    fixture.insert("FOLFOLHA_EVENTOS", {{"FE_EMP", "001"},
                                        {"FE_ANO", "2023"},
                                        {"FE_MES", "05"},
                                        {"FE_COD", workerCode(0)},
                                        {"FE_EVE", "521"},
                                        {"FE_VLR", "80.00"}});
    // The beneficiaries take the CPFs of representative workers 11 and 12, well away from the
    // three workers of the block, so a mix-up of the two would show.
    for (const int sequence : {1, 2}) {
        std::string cpf = test_support::representativeWorker(10 + sequence).cpf;
        // The payroll keeps CPFs with or without their mask.
        if (sequence == 1) {
            // Rebuilds the mask from the eleven digits, in groups of 3, 3, 3 and 2: 12345678901
            // would become 123.456.789-01. The second beneficiary keeps the bare digits, and both
            // must come out bare.
            cpf = cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" +
                  cpf.substr(9, 2);
        }
        fixture.insert("FOLPENSAO", {{"P_EMP", "001"},
                                     {"P_COD", workerCode(2)},
                                     {"P_SEQ", std::to_string(sequence)},
                                     {"P_CPF", cpf},
                                     {"P_NAS", "2015-03-0" + std::to_string(sequence)},
                                     {"P_NOM", "BENEFICIARIO " + std::to_string(sequence)}});
        fixture.insert("FOLMOVPENSAO", {{"MP_EMP", "001"},
                                        {"MP_ANO", "2023"},
                                        {"MP_MES", "05"},
                                        {"MP_COD", workerCode(2)},
                                        {"MP_SEQ", std::to_string(sequence)},
                                        {"MP_VLR", "300.00"}});
    }
    setBlock(fixture, 3);
    setPeriod(fixture, "Mensal");

    // The rows are inserted once and the same fixture is built again for each layout. Asserting
    // exactly three documents on each pass also shows that nothing piles up from the build before.
    for (const auto version : test_support::sLayoutsWithSchema(esocial::TTipoEvento::teS1210)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const auto documents = validDocuments(fixture, version);
        ASSERT_EQ(documents.size(), 3U);
        EXPECT_EQ(elementText(documents[0], "cpfBenef"), test_support::representativeWorker(0).cpf);
        // Paid in June: the June payments pay the May payroll.
        EXPECT_EQ(elementText(documents[0], "perApur"), "2023-06");
        EXPECT_EQ(elementText(documents[0], "dtPgto"), "2023-06-05");
        EXPECT_EQ(elementText(documents[0], "perRef"), "2023-05");
        EXPECT_EQ(elementText(documents[0], "vrLiq"), "1850.00");
        EXPECT_EQ(elementText(documents[1], "tpPgto"), "2");
        EXPECT_EQ(elementText(documents[1], "ideDmDev"), "001");
        // A termination's payment refers to the month of the termination.
        EXPECT_EQ(elementText(documents[1], "perRef"), "2023-04");
        EXPECT_EQ(elementText(documents[2], "tpPgto"), "1");
        EXPECT_EQ(elementText(documents[2], "ideDmDev"), "001");

        // The comparison relies on the enumerators of TVersaoeSocial being declared in layout
        // order. Under an earlier layout the same rows must still give valid events, with the
        // health-plan and alimony elements absent, which elementText shows as "(ausente)" and
        // elementTexts as an empty list.
        const bool complement = version >= TVersaoeSocial::veS01_02_00;
        EXPECT_EQ(elementText(documents[0], "cnpjOper"),
                  complement ? "11222333000181" : "(ausente)");
        EXPECT_EQ(elementText(documents[0], "regANS"), complement ? "123456" : "(ausente)");
        EXPECT_EQ(elementText(documents[0], "vlrSaudeTit"), complement ? "150.00" : "(ausente)");
        // Two health-plan values were inserted for this worker, 150.00 under "520" and 80.00 under
        // "521". A count of one proves that the second was dropped and not merely placed after the
        // first.
        EXPECT_EQ(test_support::elementTexts(documents[0], "planSaude").size(),
                  complement ? 1U : 0U);
        // Two beneficiaries: a dependant and a deduction each, under the payroll's one
        // income-tax code (the layout keys infoIRCR by it).
        EXPECT_EQ(test_support::elementTexts(documents[2], "infoDep").size(), complement ? 2U : 0U);
        EXPECT_EQ(test_support::elementTexts(documents[2], "infoIRCR").size(),
                  complement ? 1U : 0U);
        EXPECT_EQ(test_support::elementTexts(documents[2], "penAlim").size(), complement ? 2U : 0U);
        const std::string first = test_support::representativeWorker(11).cpf;
        const std::string second = test_support::representativeWorker(12).cpf;
        using Texts = std::vector<std::string>;
        // The element cpfDep occurs in both infoDep and penAlim, so the document holds four of
        // them: the pair of dependants first, then the same pair again in the deductions.
        const Texts alimonyCpfs{first, second, first, second};
        const Texts deductions{"300.00", "300.00"};
        EXPECT_EQ(test_support::elementTexts(documents[2], "cpfDep"),
                  complement ? alimonyCpfs : Texts());
        EXPECT_EQ(test_support::elementTexts(documents[2], "vlrDedPenAlim"),
                  complement ? deductions : Texts());
        // Without alimony nor health plan the complement has nothing to say.
        EXPECT_EQ(elementText(documents[1], "infoIRComplem"), "(ausente)");
    }
}

// One worker of the block and the net value expected for it. The columns in payroll go to its
// FOLMOVIM row and those in worker to its FOLFUNCI row, where the first installment of the 13th
// salary is kept.
struct NetCase {
    const char* name;
    PayrollRow payroll;
    PayrollRow worker;
    const char* vrLiq;
};

TEST_P(S1210Test, NetValueAddsEarningsAndSubtractsDeductionsOfTheSlots) {
    // The sums, in order: 1000 - 200 + 50 = 850, since code 500 still earns; 1000 with the 950
    // slot ignored; 1000 - 200 + 10 = 810; 1000 + 0.01, where slot 2 has no code, slot 3 is worth
    // zero and slot 40 shows that high slots are read; 1000 + 1500 - 100 - 50 = 2350; 1000 when
    // FP_DT1 is one day off the period's date; and 100 - 250, which is sent as 0.00.
    const std::vector<NetCase> cases{
        {"proventos até 500, descontos depois",
         {{"F_CV1", "001"},
          {"F_VA1", "1000.00"},
          {"F_CV2", "510"},
          {"F_VA2", "200.00"},
          {"F_CV3", "500"},
          {"F_VA3", "50.00"}},
         {},
         "850.00"},
        {"o líquido da folha (P_EVE38) não conta",
         {{"F_CV1", "001"}, {"F_VA1", "1000.00"}, {"F_CV2", "950"}, {"F_VA2", "1000.00"}},
         {},
         "1000.00"},
        {"códigos de quatro dígitos comparados como números",
         {{"F_CV1", "0001"},
          {"F_VA1", "1000.00"},
          {"F_CV2", "0510"},
          {"F_VA2", "200.00"},
          {"F_CV3", "60"},
          {"F_VA3", "10.00"}},
         {},
         "810.00"},
        {"slots sem código ou sem valor positivo ficam de fora",
         {{"F_CV1", "001"},
          {"F_VA1", "1000.00"},
          {"F_VA2", "70.00"},
          {"F_CV3", "510"},
          {"F_VA3", "0"},
          {"F_CV40", "002"},
          {"F_VA40", "0.01"}},
         {},
         "1000.01"},
        {"primeira parcela do 13º na data indicada",
         {{"F_CV1", "001"}, {"F_VA1", "1000.00"}},
         {{"FP_DT1", "2023-05-20"},
          {"FP_DT2", "1500.00"},
          {"FP_F31", "100.00"},
          {"FP_F30", "50.00"}},
         "2350.00"},
        {"primeira parcela do 13º em outra data",
         {{"F_CV1", "001"}, {"F_VA1", "1000.00"}},
         {{"FP_DT1", "2023-05-21"},
          {"FP_DT2", "1500.00"},
          {"FP_F31", "100.00"},
          {"FP_F30", "50.00"}},
         "1000.00"},
        {"descontos maiores que os proventos",
         {{"F_CV1", "001"}, {"F_VA1", "100.00"}, {"F_CV2", "540"}, {"F_VA2", "250.00"}},
         {},
         "0.00"},
    };
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    // Each case becomes the worker of the same index, so a single build covers the whole table and
    // document, event and case share one index.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        insertPaidWorker(fixture, static_cast<int>(index), cases[index].payroll,
                         cases[index].worker);
    }
    setBlock(fixture, static_cast<int>(cases.size()));
    // The combined kind is used for the whole block, so the five cases without an FP_DT1 also show
    // that it adds nothing for a worker who has no first installment.
    setPeriod(fixture, "1ª Parc 13º + Mensal");

    const auto documents = validDocuments(fixture, TVersaoeSocial::veS01_02_00);
    ASSERT_EQ(documents.size(), cases.size());
    // Taken after the build, so that the events match the documents just returned and can be read
    // with the same index.
    auto& events = fixture.component().Eventos().Periodicos.S1210;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(elementText(documents[index], "vrLiq"), cases[index].vrLiq);
        // Only the net that cannot be sent as it is gets an alert.
        EXPECT_EQ(events[index].TextoAlertas.empty(), index + 1 != cases.size())
            << events[index].TextoAlertas;
    }
    // The alert has to name the amount that was cut off: 100.00 earned less 250.00 deducted leaves
    // 150.00 uncovered.
    EXPECT_NE(events[cases.size() - 1].TextoAlertas.find("150.00"), std::string::npos);
}

// A case describes one worker, but the test gives the same rows to two, so the listed events are
// expected once for each of them.
struct PaymentMonthCase {
    const char* name;
    const char* kind;
    const char* paidOn;        // FP_DT4
    const char* thirteenthOn;  // "Data de Pagamento 13º:"
    // Of each event, in order: its perApur and its payments as "dtPgto perRef vrLiq".
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
};

// The layout keeps each payment's date inside its event's perApur: the payroll paid on the 5th of
// the next month is paid in that month's event, and the 13th salary paid in another month in an
// event of that month. Every event carries the code of its worker.
TEST_P(S1210Test, PaymentsGoInTheEventOfTheMonthTheyWerePaidIn) {
    // The first two cases differ only in the date given for the 13th salary. With 10/05/2023 it
    // falls outside June and gets an event of its own; with 20/06/2023 it joins the payroll in the
    // June event, and dtPgto is that date and not FP_DT4. An FP_DT4 of 2022 or an empty date
    // leaves the 13th salary out. In the annual case the 900.00 of FP_DT7 must not appear beside
    // the payroll's own 1000.00. A 13th salary has the year alone in perRef.
    const std::vector<PaymentMonthCase> cases{
        {"13º pago em outro mês",
         "Mensal",
         "2023-05-10",
         "10/05/2023",
         {{"2023-06", {"2023-06-05 2023-05 1000.00"}}, {"2023-05", {"2023-05-10 2023 900.00"}}}},
        {"13º pago no mês do pagamento da folha",
         "Mensal",
         "2023-05-10",
         "20/06/2023",
         {{"2023-06", {"2023-06-05 2023-05 1000.00", "2023-06-20 2023 900.00"}}}},
        {"13º pago em outro ano",
         "Mensal",
         "2022-12-15",
         "10/05/2023",
         {{"2023-06", {"2023-06-05 2023-05 1000.00"}}}},
        {"sem data do 13º",
         "Mensal",
         "2023-05-10",
         "",
         {{"2023-06", {"2023-06-05 2023-05 1000.00"}}}},
        {"folha do 13º: o pagamento é o da própria folha",
         "Anual (13º)",
         "2023-05-10",
         "10/05/2023",
         {{"2023-06", {"2023-06-05 2023 1000.00"}}}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        // A new fixture for each case, because the cases reuse the same worker codes with
        // different columns.
        BuilderFixture fixture(GetParam());
        insertCompany(fixture);
        // The first letter is enough to tell "Anual (13º)" from "Mensal", the two kinds in the
        // table. It decides which payroll table and month the rows are written to.
        const bool annual = std::string(example.kind).starts_with("A");
        for (const int worker : {0, 1}) {
            insertPaidWorker(fixture, worker, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}},
                             {{"FP_DT4", example.paidOn}, {"FP_DT7", "900.00"}},
                             annual ? "FOLDECIM" : "FOLMOVIM", annual ? "13" : "05");
        }
        setBlock(fixture, 2);
        setPeriod(fixture, example.kind);
        fixture.context.period.thirteenthPaymentDate = example.thirteenthOn;

        for (const auto version : {TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
            const auto documents = validDocuments(fixture, version);
            // This has to be fatal, since the index arithmetic below holds only when both workers
            // have the full number of events.
            ASSERT_EQ(documents.size(), 2 * example.events.size());
            auto& events = fixture.component().Eventos().Periodicos.S1210;
            for (std::size_t index = 0; index < documents.size(); ++index) {
                // Events come grouped by worker. With two events a worker, documents 0 and 1
                // belong to worker 0 and documents 2 and 3 to worker 1; the division gives the
                // worker and the remainder gives which of its events to expect.
                const int worker = static_cast<int>(index / example.events.size());
                const auto& [perApur, payments] = example.events[index % example.events.size()];
                SCOPED_TRACE(perApur);
                EXPECT_EQ(events[index].Origem, workerCode(worker));
                EXPECT_EQ(elementText(documents[index], "cpfBenef"),
                          test_support::representativeWorker(worker).cpf);
                EXPECT_EQ(elementText(documents[index], "perApur"), perApur);
                // Each payment is flattened to one string so that a single comparison checks the
                // dates, references and values together with their number and order.
                std::vector<std::string> shown;
                for (const std::string& payment :
                     test_support::elementTexts(documents[index], "infoPgto")) {
                    shown.push_back(elementText(payment, "dtPgto") + " " +
                                    elementText(payment, "perRef") + " " +
                                    elementText(payment, "vrLiq"));
                }
                EXPECT_EQ(shown, payments);
            }
        }
    }
}

// Every payment of a payroll (tpPgto 1) refers to a demonstration the worker's S-1200 of that
// period declared: the month's payroll and the 13th salary's.
TEST_P(S1210Test, EveryPaymentNamesADemonstrationTheRemunerationDeclared) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    insertPaidWorker(fixture, 0, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}, {"F_TPR", "1000.00"}},
                     {{"FP_DT4", "2023-05-10"}, {"FP_DT7", "900.00"}});
    // The 13th salary needs a payroll row of its own for the annual S-1200, while the S-1210 of
    // the month takes its payment from the FP_DT4 and FP_DT7 columns of the worker.
    fixture.insert("FOLDECIM", {{"F_EMP", "001"},
                                {"F_ANO", "2023"},
                                {"F_MES", "13"},
                                {"F_COD", workerCode(0)},
                                {"F_CV1", "013"},
                                {"F_VA1", "1000.00"},
                                {"F_TPR", "1000.00"}});
    setBlock(fixture, 1);
    // One assignment is enough for the three setPeriod calls that follow, as setPeriod does not
    // touch this date.
    fixture.context.period.thirteenthPaymentDate = "10/05/2023";

    std::set<std::pair<std::string, std::string>> declared;  // perApur, ideDmDev
    for (const char* kind : {"Mensal", "Anual (13º)"}) {
        setPeriod(fixture, kind);
        fixture.build("S-1200", "", TVersaoeSocial::veS01_03_00);
        // Reading front() is fine without a guard, because gtest evaluates the streamed message
        // only when the assertion fails, and then the list is not empty.
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        for (const auto& built : fixture.prepare()) {
            ASSERT_TRUE(built.valid) << built.message;
            for (const std::string& demonstration :
                 test_support::elementTexts(built.signedDocument, "dmDev")) {
                // The period comes from the event and the identifier from the demonstration inside
                // it. The pair is the key, since the same ideDmDev may appear in more than one
                // period.
                declared.emplace(elementText(built.signedDocument, "perApur"),
                                 elementText(demonstration, "ideDmDev"));
            }
        }
    }
    // The loop above ends on the annual kind, so the monthly one has to be set again before the
    // payments are built.
    setPeriod(fixture, "Mensal");
    std::size_t payments = 0;
    for (const std::string& document : validDocuments(fixture, TVersaoeSocial::veS01_03_00)) {
        for (const std::string& payment : test_support::elementTexts(document, "infoPgto")) {
            ASSERT_EQ(elementText(payment, "tpPgto"), "1");
            // The payment's perRef must equal the perApur of the S-1200, so the pair is put
            // together in the same order as the keys of the set.
            const std::pair reference{elementText(payment, "perRef"),
                                      elementText(payment, "ideDmDev")};
            EXPECT_TRUE(declared.contains(reference)) << reference.first << " " << reference.second;
            ++payments;
        }
    }
    // Without this count the test would also pass if no payment had been built, as the loops would
    // have nothing to check.
    EXPECT_EQ(payments, 2U);  // the month's payroll and the 13th salary
}

// An alimony beneficiary is a dependant the payment makes known, not an income-tax dependant of
// the worker: no depIRRF, and so no tpDep nor descrDep. The service knows it by its CPF alone, so
// a beneficiary without one, or with the worker's own, leaves the worker out of the block alone.
TEST_P(S1210Test, AlimonyBeneficiariesGoAsTheLayoutKnowsThem) {
    // One FOLPENSAO row and its FOLMOVPENSAO value for May; the sequence number is the position in
    // the list plus one.
    struct Beneficiary {
        std::string cpf;
        std::string birth;
        std::string name;
        std::string paid;
    };
    // A case with a refusal expects that exact message and no document for the worker, so its
    // dependants and deductions stay empty and are not compared.
    struct Case {
        std::string name;
        std::vector<Beneficiary> beneficiaries;
        std::vector<std::string> dependants;  // "cpfDep dtNascto nome" of each infoDep
        std::vector<std::string> deductions;  // "cpfDep vlrDedPenAlim" of each penAlim
        std::string refusal;
    };
    const std::string first = test_support::representativeWorker(11).cpf;
    const std::string second = test_support::representativeWorker(12).cpf;
    const std::string own = test_support::representativeWorker(1).cpf;
    // A missing birth date or name leaves its element out instead of sending it empty. Two
    // sequences with one CPF merge into one dependant and one deduction of 300.00 + 100.00 =
    // 400.00. A beneficiary paid zero in the month gives neither a dependant nor a deduction. The
    // three cases after that are refused: no CPF, nine digits instead of eleven, and the worker's
    // own CPF.
    const std::vector<Case> cases{
        {"dois beneficiários",
         {{first, "2015-03-01", "BENEFICIARIO 1", "300.00"}, {second, "", "", "200.00"}},
         {first + " 2015-03-01 BENEFICIARIO 1", second + " (ausente) (ausente)"},
         {first + " 300.00", second + " 200.00"},
         ""},
        {"o mesmo CPF em duas sequências",
         {{first, "2015-03-01", "BENEFICIARIO", "300.00"},
          {first, "2015-03-01", "BENEFICIARIO", "100.00"}},
         {first + " 2015-03-01 BENEFICIARIO"},
         {first + " 400.00"},
         ""},
        {"sem pagamento no mês", {{first, "2015-03-01", "BENEFICIARIO", "0"}}, {}, {}, ""},
        {"sem CPF",
         {{"", "2015-03-01", "BENEFICIARIO", "300.00"}},
         {},
         {},
         "Funcionário 000101: o beneficiário de pensão 1 não tem o CPF (P_CPF) que o eSocial "
         "exige."},
        {"CPF incompleto",
         {{"123.456.789", "2015-03-01", "BENEFICIARIO", "300.00"}},
         {},
         {},
         "Funcionário 000101: o CPF do beneficiário de pensão (P_CPF) \"123.456.789\" não tem "
         "11 dígitos."},
        {"o CPF do próprio funcionário",
         {{own, "2015-03-01", "BENEFICIARIO", "300.00"}},
         {},
         {},
         "Funcionário 000101: o CPF do beneficiário de pensão (P_CPF) é o do próprio "
         "funcionário."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BuilderFixture fixture(GetParam());
        insertCompany(fixture);
        // The beneficiaries belong to worker 1, the middle one, so that a refusal can be seen to
        // spare the workers on both sides.
        for (const int worker : {0, 1, 2}) {
            insertPaidWorker(fixture, worker, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
        }
        for (std::size_t index = 0; index < test.beneficiaries.size(); ++index) {
            const Beneficiary& beneficiary = test.beneficiaries[index];
            const std::string sequence = std::to_string(index + 1);
            fixture.insert("FOLPENSAO", {{"P_EMP", "001"},
                                         {"P_COD", workerCode(1)},
                                         {"P_SEQ", sequence},
                                         {"P_CPF", beneficiary.cpf},
                                         {"P_NAS", beneficiary.birth},
                                         {"P_NOM", beneficiary.name}});
            fixture.insert("FOLMOVPENSAO", {{"MP_EMP", "001"},
                                            {"MP_ANO", "2023"},
                                            {"MP_MES", "05"},
                                            {"MP_COD", workerCode(1)},
                                            {"MP_SEQ", sequence},
                                            {"MP_VLR", beneficiary.paid}});
        }
        setBlock(fixture, 3);
        setPeriod(fixture, "Mensal");
        // Built directly and not through validDocuments, which would fail on the message that half
        // of the cases expect.
        fixture.build("S-1210", "", TVersaoeSocial::veS01_03_00);
        std::vector<std::string> documents;
        for (const auto& built : fixture.prepare()) {
            EXPECT_TRUE(built.valid) << built.message;
            documents.push_back(built.signedDocument);
        }
        if (!test.refusal.empty()) {
            ASSERT_EQ(fixture.prompt.messages.size(), 1U);
            EXPECT_EQ(fixture.prompt.messages[0], test.refusal);
            // With worker 1 refused, the second document is that of worker 2, which shows that the
            // block went on. This differs from a worker missing from the payroll, where the block
            // stops.
            ASSERT_EQ(documents.size(), 2U);
            EXPECT_EQ(elementText(documents[1], "cpfBenef"),
                      test_support::representativeWorker(2).cpf);
            continue;
        }
        EXPECT_TRUE(fixture.prompt.messages.empty());
        ASSERT_EQ(documents.size(), 3U);
        const std::string& document = documents[1];
        std::vector<std::string> dependants;
        for (const std::string& dependant : test_support::elementTexts(document, "infoDep")) {
            EXPECT_EQ(elementText(dependant, "depIRRF"), "(ausente)");
            EXPECT_EQ(elementText(dependant, "tpDep"), "(ausente)");
            EXPECT_EQ(elementText(dependant, "descrDep"), "(ausente)");
            dependants.push_back(elementText(dependant, "cpfDep") + " " +
                                 elementText(dependant, "dtNascto") + " " +
                                 elementText(dependant, "nome"));
        }
        EXPECT_EQ(dependants, test.dependants);
        std::vector<std::string> deductions;
        for (const std::string& deduction : test_support::elementTexts(document, "penAlim")) {
            deductions.push_back(elementText(deduction, "cpfDep") + " " +
                                 elementText(deduction, "vlrDedPenAlim"));
        }
        EXPECT_EQ(deductions, test.deductions);
        // The income-tax group exists to hold the deductions: two alimonies still share one group,
        // and without any the group is left out.
        EXPECT_EQ(test_support::elementTexts(document, "infoIRCR").size(),
                  test.deductions.empty() ? 0U : 1U);
    }
}

// The payroll's rubrics are earnings or deductions by one rule: the S-1010 that declares a rubric
// and the net value of the S-1210 that pays it agree, whatever zeros lead the code; a code that is
// not a number refuses both.
TEST_P(S1210Test, RubricsAreDeductionsByTheRuleOfTheirS1010) {
    struct Case {
        std::string code;
        std::string tpRubr;  // "recusado" when the code cannot be told apart
        std::string vrLiq;   // of 1000.00 earned and 100.00 under the code
    };
    // Codes 500 and 0501 stand on either side of the limit. Code 1000 catches a comparison made as
    // text, where "1000" would sort before "500" and count as an earning. The refused code must
    // stay last: its worker gives no payment, so anywhere else it would shift the payments out of
    // step with the cases, and the message expected below names worker 000105.
    const std::vector<Case> cases{
        {"0380", "1", "1100.00"}, {"500", "1", "1100.00"}, {"0501", "2", "900.00"},
        {"0510", "2", "900.00"},  {"1000", "2", "900.00"}, {"A10", "recusado", "recusado"},
    };
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        fixture.insert("FOLEVENT", {{"E_COD", cases[index].code}, {"E_DES", "RUBRICA"}});
        insertPaidWorker(fixture, static_cast<int>(index),
                         {{"F_CV1", "001"},
                          {"F_VA1", "1000.00"},
                          {"F_CV2", cases[index].code},
                          {"F_VA2", "100.00"}});
    }
    setBlock(fixture, static_cast<int>(cases.size()));
    setPeriod(fixture, "Mensal");
    fixture.build("S-1210", "", TVersaoeSocial::veS01_03_00);
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Funcionário 000105: o código de rubrica \"A10\" de F_CV2 "
                                       "não é numérico; não se sabe se é provento ou desconto."});
    // The net values are copied out now, because the same fixture is built again below for the
    // S-1010.
    std::vector<std::string> payments;
    for (const auto& built : fixture.prepare()) {
        EXPECT_TRUE(built.valid) << built.message;
        payments.push_back(elementText(built.signedDocument, "vrLiq"));
    }
    // One payment fewer than the cases, the refused worker's; the check is fatal because payments
    // is indexed by case further down.
    ASSERT_EQ(payments.size(), cases.size() - 1);

    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(test.code);
        // Here the second argument picks the rubric to declare. Several FOLEVENT rows exist by
        // now, and still one document is expected.
        fixture.build("S-1010", test.code, TVersaoeSocial::veS01_03_00);
        if (test.tpRubr == "recusado") {
            // The comparison is with the full list, so it holds only if the message left by the
            // S-1210 build is gone by this time.
            EXPECT_EQ(fixture.prompt.messages,
                      std::vector<std::string>{"Evento A10: o código de rubrica \"A10\" de E_COD "
                                               "não é numérico; não se sabe se é provento ou "
                                               "desconto."});
            continue;
        }
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1U);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "tpRubr"), test.tpRubr);
        EXPECT_EQ(payments[index], test.vrLiq);
    }
}

TEST_P(S1210Test, AnnualPayrollDeductsTheAlimonyOfThe13thNotOfTheMonth) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    insertPaidWorker(fixture, 0, {{"F_CV1", "013"}, {"F_VA1", "2000.00"}}, {}, "FOLDECIM", "13");
    // The CPF is stored with a blank at each end, and the last check of the test expects it to be
    // sent without them.
    fixture.insert("FOLPENSAO", {{"P_EMP", "001"},
                                 {"P_COD", workerCode(0)},
                                 {"P_SEQ", "1"},
                                 {"P_CPF", " " + test_support::representativeWorker(5).cpf + " "},
                                 {"P_NOM", "BENEFICIARIO"}});
    // The same beneficiary gets 300.00 in May and 400.00 in month 13. The amounts differ so that
    // the deduction reveals which month it was read from, and comparing the whole list below rules
    // out that both were sent.
    for (const auto& [month, amount] : {std::pair{"05", "300.00"}, std::pair{"13", "400.00"}}) {
        fixture.insert("FOLMOVPENSAO", {{"MP_EMP", "001"},
                                        {"MP_ANO", "2023"},
                                        {"MP_MES", month},
                                        {"MP_COD", workerCode(0)},
                                        {"MP_SEQ", "1"},
                                        {"MP_VLR", amount}});
    }
    setBlock(fixture, 1);
    setPeriod(fixture, "Anual (13º)");

    const auto documents = validDocuments(fixture, TVersaoeSocial::veS01_03_00);
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_EQ(test_support::elementTexts(documents[0], "vlrDedPenAlim"),
              std::vector<std::string>{"400.00"});
    EXPECT_EQ(elementText(documents[0], "tpRend"), "12");
    EXPECT_EQ(elementText(documents[0], "cpfDep"), test_support::representativeWorker(5).cpf);
}

TEST_P(S1210Test, WorkerMissingFromThePayrollStopsTheBlockKeepingThePaymentsBefore) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    insertPaidWorker(fixture, 0, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
    // Worker 2 is complete and yet expected to have no document. It is what tells a block that
    // stops from one that skips the missing worker, which would give two documents.
    insertPaidWorker(fixture, 2, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
    setBlock(fixture, 3);  // worker 1 has no payroll
    setPeriod(fixture, "Mensal");

    fixture.build("S-1210", "", TVersaoeSocial::veS01_02_00);
    // The message names worker 000101, the one listed in the block without any row of its own.
    EXPECT_EQ(fixture.prompt.messages,
              std::vector<std::string>{"Registro " + workerCode(1) + " não Localizado."});
    const auto documents = fixture.prepare();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_TRUE(documents[0].valid) << documents[0].message;
    EXPECT_EQ(elementText(documents[0].signedDocument, "cpfBenef"),
              test_support::representativeWorker(0).cpf);
}

TEST_P(S1210Test, RunForOneWorkerBuildsOnlyThatWorker) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    insertPaidWorker(fixture, 0, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
    insertPaidWorker(fixture, 1, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
    setBlock(fixture, 2);
    // Set after setBlock, which would otherwise erase it. The second worker is chosen so that a
    // run that took just the first row of the block would fail.
    fixture.context.block.onlyWorker = workerCode(1);
    setPeriod(fixture, "Mensal");

    const auto documents = validDocuments(fixture, TVersaoeSocial::veS01_02_00);
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_EQ(elementText(documents[0], "cpfBenef"), test_support::representativeWorker(1).cpf);
}

// One code in two companies, each with its own worker and CPF: the payment of a payroll row
// carries the CPF of the row's company, whether or not the companies are consolidated.
TEST_P(S1210Test, AWorkerCodeSharedByTwoCompaniesSendsTheCpfOfThePayrollRowsCompany) {
    struct Case {
        const char* payrollCompany;
        const char* currentCompany;
        const char* consolidation;
        int person;  // of the payroll row's company: 0 for "001", 1 for "002"
    };
    // In the first two cases the payroll row belongs to the current company. The third is the
    // telling one: the current company is "001" with consolidation on and the row is of "002", so
    // looking the worker up under the current company would send the CPF of person 0 instead of
    // person 1.
    const std::vector<Case> cases{
        {"001", "001", "N", 0}, {"002", "002", "N", 1}, {"002", "001", "S", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("folha da empresa ") + c.payrollCompany + ", empresa " +
                     c.currentCompany + ", consolidação " + c.consolidation);
        BuilderFixture fixture(GetParam());
        insertCompany(fixture);
        fixture.insert("CTBEMPR2", {{"E_CO", "002"}, {"E_ATIVA2", "S"}});
        // Both rows have the code 000100 and differ in company and CPF, so a lookup by code alone
        // would be ambiguous.
        for (const auto& [company, person] : {std::pair{"001", 0}, {"002", 1}}) {
            fixture.insert("FOLFUNCI", {{"FP_EMP", company},
                                        {"FP_COD", workerCode(0)},
                                        {"FP_NOM", "TRABALHADOR"},
                                        {"FP_CIC", test_support::representativeWorker(person).cpf},
                                        {"FP_FUN", "010"},
                                        {"FP_CAT", "101"}});
        }
        fixture.insert("FOLMOVIM", {{"F_EMP", c.payrollCompany},
                                    {"F_ANO", "2023"},
                                    {"F_MES", "05"},
                                    {"F_COD", workerCode(0)},
                                    {"F_CV1", "001"},
                                    {"F_VA1", "1000.00"}});
        // The other tests keep the company and consolidation flag that the fixture starts with;
        // here both are set before the build for each case.
        fixture.context.companyCode = c.currentCompany;
        fixture.context.consolidationFlag = c.consolidation;
        setPeriod(fixture, "Mensal");
        setBlock(fixture, 1);
        const auto documents = validDocuments(fixture, TVersaoeSocial::veS01_02_00);
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_EQ(elementText(documents[0], "cpfBenef"),
                  test_support::representativeWorker(c.person).cpf);
    }
}

// Repeats the tests above for each backend. The names returned by the lambda become part of the
// test names, so gtest needs them to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, S1210Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
