#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::PayrollRow;

class S1210Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// Company "001" with its parameters: "950" is the net-pay rubric kept out of the net value,
// "014" the rubric of the 13th salary's first installment. Rubric "520" is a health plan.
void insertCompany(BuilderFixture& fixture) {
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_ATIVA2", "S"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "010"}});
    fixture.insert("FOLPARAM", {{"P_EMP", "001"}, {"P_EVE38", "950"}, {"P_EVE88A", "014"}});
    fixture.insert("FOLEVENT", {{"E_COD", "520"},
                                {"E_CLASS1", "25"},
                                {"E_PS_CNPJ", "11.222.333/0001-81"},
                                {"E_PS_ANS", "123456"}});
    fixture.insert("FOLEVENT", {{"E_COD", "521"}, {"E_CLASS1", "25"}, {"E_PS_CNPJ", " "}});
}

std::string workerCode(int index) {
    const std::string number = std::to_string(100 + index);
    return std::string(6 - number.size(), '0') + number;
}

// Worker `index` (code 100 + index, a CPF of its own) and its payroll of the table and month;
// `worker` and `payroll` add columns to the FOLFUNCI and payroll rows.
void insertPaidWorker(BuilderFixture& fixture, int index, const PayrollRow& payroll,
                      const PayrollRow& worker = {}, const std::string& table = "FOLMOVIM",
                      const std::string& month = "05") {
    PayrollRow person{{"FP_EMP", "001"},
                      {"FP_COD", workerCode(index)},
                      {"FP_NOM", "TRABALHADOR " + std::to_string(index)},
                      {"FP_CIC", test_support::representativeWorker(index).cpf},
                      {"FP_FUN", "010"},
                      {"FP_CAT", "101"}};
    person.insert(person.end(), worker.begin(), worker.end());
    fixture.insert("FOLFUNCI", person);
    PayrollRow row{
        {"F_EMP", "001"}, {"F_ANO", "2023"}, {"F_MES", month}, {"F_COD", workerCode(index)}};
    row.insert(row.end(), payroll.begin(), payroll.end());
    fixture.insert(table, row);
}

void setBlock(BuilderFixture& fixture, int workers) {
    fixture.context.block = {1, {}, ""};
    for (int index = 0; index < workers; ++index) {
        fixture.context.block.rows.emplace_back(workerCode(index), "TRABALHADOR");
    }
}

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
    insertPaidWorker(
        fixture, 0,
        {{"F_CV1", "001"}, {"F_VA1", "2000.00"}, {"F_CV2", "520"}, {"F_VA2", "150.00"}});
    insertPaidWorker(fixture, 1, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}, {"F_CDE", "01"}});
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
    for (const int sequence : {1, 2}) {
        std::string cpf = test_support::representativeWorker(10 + sequence).cpf;
        // The payroll keeps CPFs with or without their mask.
        if (sequence == 1) {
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

    for (const auto version : test_support::sLayoutsWithSchema(esocial::TTipoEvento::teS1210)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const auto documents = validDocuments(fixture, version);
        ASSERT_EQ(documents.size(), 3U);
        EXPECT_EQ(elementText(documents[0], "cpfBenef"), test_support::representativeWorker(0).cpf);
        EXPECT_EQ(elementText(documents[0], "perApur"), "2023-05");
        EXPECT_EQ(elementText(documents[0], "dtPgto"), "2023-06-05");
        EXPECT_EQ(elementText(documents[0], "perRef"), "2023-05");
        EXPECT_EQ(elementText(documents[0], "vrLiq"), "1850.00");
        EXPECT_EQ(elementText(documents[1], "tpPgto"), "2");
        EXPECT_EQ(elementText(documents[1], "ideDmDev"), "001");
        EXPECT_EQ(elementText(documents[2], "tpPgto"), "1");
        EXPECT_EQ(elementText(documents[2], "ideDmDev"), "1");

        const bool complement = version >= TVersaoeSocial::veS01_02_00;
        EXPECT_EQ(elementText(documents[0], "cnpjOper"),
                  complement ? "11222333000181" : "(ausente)");
        EXPECT_EQ(elementText(documents[0], "regANS"), complement ? "123456" : "(ausente)");
        EXPECT_EQ(elementText(documents[0], "vlrSaudeTit"), complement ? "150.00" : "(ausente)");
        EXPECT_EQ(test_support::elementTexts(documents[0], "planSaude").size(),
                  complement ? 1U : 0U);
        // Two beneficiaries: a dependant and a deduction each.
        EXPECT_EQ(test_support::elementTexts(documents[2], "infoDep").size(), complement ? 2U : 0U);
        EXPECT_EQ(test_support::elementTexts(documents[2], "infoIRCR").size(),
                  complement ? 2U : 0U);
        EXPECT_EQ(test_support::elementTexts(documents[2], "penAlim").size(), complement ? 2U : 0U);
        const std::string first = test_support::representativeWorker(11).cpf;
        const std::string second = test_support::representativeWorker(12).cpf;
        using Texts = std::vector<std::string>;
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

struct NetCase {
    const char* name;
    PayrollRow payroll;
    PayrollRow worker;
    const char* vrLiq;
};

TEST_P(S1210Test, NetValueAddsEarningsAndSubtractsDeductionsOfTheSlots) {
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
    for (std::size_t index = 0; index < cases.size(); ++index) {
        insertPaidWorker(fixture, static_cast<int>(index), cases[index].payroll,
                         cases[index].worker);
    }
    setBlock(fixture, static_cast<int>(cases.size()));
    setPeriod(fixture, "1ª Parc 13º + Mensal");

    const auto documents = validDocuments(fixture, TVersaoeSocial::veS01_02_00);
    ASSERT_EQ(documents.size(), cases.size());
    auto& events = fixture.component().Eventos().Periodicos.S1210;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(elementText(documents[index], "vrLiq"), cases[index].vrLiq);
        // Only the net that cannot be sent as it is gets an alert.
        EXPECT_EQ(events[index].TextoAlertas.empty(), index + 1 != cases.size())
            << events[index].TextoAlertas;
    }
    EXPECT_NE(events[cases.size() - 1].TextoAlertas.find("150.00"), std::string::npos);
}

struct ThirteenthCase {
    const char* name;
    const char* kind;
    const char* paidOn;        // FP_DT4
    const char* thirteenthOn;  // "Data de Pagamento 13º:"
    std::vector<std::string> perRef;
    std::vector<std::string> vrLiq;
};

TEST_P(S1210Test, ThirteenthSalaryIsPaidOnceInTheYearOfItsPaymentDate) {
    const std::vector<ThirteenthCase> cases{
        {"pago no ano da data do 13º",
         "Mensal",
         "2023-05-10",
         "10/05/2023",
         {"2023-05", "2023"},
         {"1000.00", "900.00"}},
        {"pago em outro ano", "Mensal", "2022-12-15", "10/05/2023", {"2023-05"}, {"1000.00"}},
        {"sem data do 13º", "Mensal", "2023-05-10", "", {"2023-05"}, {"1000.00"}},
        {"folha do 13º: o pagamento é o da própria folha",
         "Anual (13º)",
         "2023-05-10",
         "10/05/2023",
         {"2023"},
         {"1000.00"}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        BuilderFixture fixture(GetParam());
        insertCompany(fixture);
        const bool annual = std::string(example.kind).starts_with("A");
        insertPaidWorker(fixture, 0, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}},
                         {{"FP_DT4", example.paidOn}, {"FP_DT7", "900.00"}},
                         annual ? "FOLDECIM" : "FOLMOVIM", annual ? "13" : "05");
        setBlock(fixture, 1);
        setPeriod(fixture, example.kind);
        fixture.context.period.thirteenthPaymentDate = example.thirteenthOn;

        for (const auto version : {TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
            const auto documents = validDocuments(fixture, version);
            ASSERT_EQ(documents.size(), 1U);
            // The layouts take the payments of a month, also of the 13th salary's payroll.
            EXPECT_EQ(elementText(documents[0], "perApur"), "2023-05");
            EXPECT_EQ(test_support::elementTexts(documents[0], "perRef"), example.perRef);
            EXPECT_EQ(test_support::elementTexts(documents[0], "vrLiq"), example.vrLiq);
        }
    }
}

TEST_P(S1210Test, AnnualPayrollDeductsTheAlimonyOfThe13thNotOfTheMonth) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture);
    insertPaidWorker(fixture, 0, {{"F_CV1", "013"}, {"F_VA1", "2000.00"}}, {}, "FOLDECIM", "13");
    fixture.insert("FOLPENSAO", {{"P_EMP", "001"},
                                 {"P_COD", workerCode(0)},
                                 {"P_SEQ", "1"},
                                 {"P_CPF", " " + test_support::representativeWorker(5).cpf + " "},
                                 {"P_NOM", "BENEFICIARIO"}});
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
    insertPaidWorker(fixture, 2, {{"F_CV1", "001"}, {"F_VA1", "1000.00"}});
    setBlock(fixture, 3);  // worker 1 has no payroll
    setPeriod(fixture, "Mensal");

    fixture.build("S-1210", "", TVersaoeSocial::veS01_02_00);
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
    const std::vector<Case> cases{
        {"001", "001", "N", 0}, {"002", "002", "N", 1}, {"002", "001", "S", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("folha da empresa ") + c.payrollCompany + ", empresa " +
                     c.currentCompany + ", consolidação " + c.consolidation);
        BuilderFixture fixture(GetParam());
        insertCompany(fixture);
        fixture.insert("CTBEMPR2", {{"E_CO", "002"}, {"E_ATIVA2", "S"}});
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

INSTANTIATE_TEST_SUITE_P(Backends, S1210Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
