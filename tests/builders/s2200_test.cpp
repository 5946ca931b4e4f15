#include <gtest/gtest.h>

#include "builders/worker_rows.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"

namespace {

using esocial::TVersaoeSocial;
using test_support::elementText;
using test_support::insertDependant;
using test_support::insertWorker;
using test_support::insertWorkerSurroundings;
using test_support::PayrollRow;
using test_support::validDocument;

constexpr auto currentVersion = TVersaoeSocial::veS01_02_00;

class S2200Test : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(S2200Test, AdmissionOfTheWorkerValidatesInEveryLayout) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);
    insertDependant(fixture, 1, {});
    insertDependant(fixture, 2, {{"D_NOM", "ANA"}, {"D_DIR", "N"}, {"D_SEX", "1"}});
    insertDependant(fixture, 3, {{"D_NOM", "JOSE"}, {"D_DIR", "N"}, {"D_DSF", "N"}});
    const std::string employer = test_support::representativeEmployer().headOffice;

    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2200)) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2200", version);
        EXPECT_EQ(elementText(document, "cpfTrab"), "52998224725");
        EXPECT_EQ(elementText(document, "nmTrab"), "MARIA DA CONCEICAO");
        EXPECT_EQ(elementText(document, "sexo"), "F");
        EXPECT_EQ(elementText(document, "racaCor"), "1");
        EXPECT_EQ(elementText(document, "estCiv"), "2");
        EXPECT_EQ(elementText(document, "grauInstr"), "07");
        EXPECT_EQ(elementText(document, "dtNascto"), "1990-01-31");
        EXPECT_EQ(elementText(document, "tpLograd"), "R");
        EXPECT_EQ(elementText(document, "dscLograd"), "RUA SAO BENTO, 245");
        EXPECT_EQ(elementText(document, "nrLograd"), "245");
        EXPECT_EQ(elementText(document, "cep"), "01011100");
        EXPECT_EQ(elementText(document, "codMunic"), "3550308");
        EXPECT_EQ(elementText(document, "infoDeficiencia"), "(ausente)");
        EXPECT_EQ(elementText(document, "matricula"), "000123");
        EXPECT_EQ(elementText(document, "cadIni"), "N");
        EXPECT_EQ(elementText(document, "dtAdm"), "2024-03-01");
        EXPECT_EQ(elementText(document, "tpRegJor"), "1");
        EXPECT_EQ(elementText(document, "dtBase"), "5");
        EXPECT_EQ(elementText(document, "cnpjSindCategProf"), "11222333000181");
        EXPECT_EQ(elementText(document, "vrSalFx"), "2450.00");
        EXPECT_EQ(elementText(document, "undSalFixo"), "5");
        EXPECT_EQ(elementText(document, "tpContr"), "1");
        EXPECT_EQ(elementText(document, "nrInsc").substr(0, 8), employer.substr(0, 8));
        EXPECT_EQ(elementText(document, "aprend"), "(ausente)");
        // Two dependants are declared for a deduction; the first carries the CPF.
        EXPECT_EQ(elementText(document, "cpfDep"), "71460238001");
        EXPECT_EQ(document.find("JOSE"), std::string::npos);
        if (esocial::isSLayout(version)) {
            EXPECT_EQ(elementText(document, "nmCargo"), "AUXILIAR DE PRODUCAO");
            EXPECT_EQ(elementText(document, "CBOCargo"), "784205");
            EXPECT_EQ(elementText(document, "codCateg"), "101");
            EXPECT_EQ(elementText(document, "horNoturno"), "N");
            EXPECT_EQ(elementText(document, "dscJorn"), "Conforme escala de revezamento");
        } else {
            EXPECT_EQ(elementText(document, "codCargo"), "010");
            EXPECT_EQ(elementText(document, "codHorContrat"), "001");
        }
    }
}

TEST_P(S2200Test, DependantDeclaredOnlyForFamilyAllowanceGoesWithoutCpf) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture);
    insertDependant(fixture, 1, {{"D_DIR", "N"}, {"D_INCAPAZ", "S"}, {"D_PAR", "7"}});

    const std::string document = validDocument(fixture, "S-2200", currentVersion);
    EXPECT_EQ(elementText(document, "tpDep"), "02");
    EXPECT_EQ(elementText(document, "cpfDep"), "(ausente)");
    EXPECT_EQ(elementText(document, "depIRRF"), "N");
    EXPECT_EQ(elementText(document, "depSF"), "S");
    EXPECT_EQ(elementText(document, "incTrab"), "S");
}

TEST_P(S2200Test, ApprenticeHasAFixedTermAndTheEmployerAsQualifyingEntity) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture, {{"FP_CAT", "103"}, {"FP_D_MENOR1", "2026-02-28"}, {"FP_D_CLAUSU", "S"}});
    const std::string employer = fixture.context.employerNumber;

    for (const auto version : {TVersaoeSocial::veS01_02_00, TVersaoeSocial::veS01_03_00}) {
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        const std::string document = validDocument(fixture, "S-2200", version);
        EXPECT_EQ(elementText(document, "codCateg"), "103");
        EXPECT_EQ(elementText(document, "tpContr"), "2");
        EXPECT_EQ(elementText(document, "dtTerm"), "2026-02-28");
        EXPECT_EQ(elementText(document, "clauAssec"), "S");
        EXPECT_EQ(elementText(document, "indAprend"), "1");
        EXPECT_EQ(elementText(document, "cnpjEntQual"), employer);
        EXPECT_EQ(elementText(document, "cnpjPrat"), employer);
    }
}

// The worker's codes and texts as the admission sends them, one change of the worker at a time.
struct MappingCase {
    const char* name;
    PayrollRow workerChanges;
    const char* element;
    const char* expected;
};

const MappingCase mappingCases[] = {
    {"race 3", {{"FP_COR", "3"}}, "racaCor", "4"},
    {"race outside the table", {{"FP_COR", "9"}}, "racaCor", "5"},
    {"marital status 3", {{"FP_C17", "3"}}, "estCiv", "3"},
    {"marital status 2", {{"FP_C17", "2"}}, "estCiv", "1"},
    {"education 0", {{"FP_C15", "0"}}, "grauInstr", "01"},
    {"education 11", {{"FP_C15", "11"}}, "grauInstr", "12"},
    {"education outside the table", {{"FP_C15", "12"}}, "grauInstr", "01"},
    {"male", {{"FP_C16", "0"}}, "sexo", "M"},
    {"salary per hour", {{"FP_C11", "0"}}, "undSalFixo", "1"},
    {"salary per day", {{"FP_C11", "1"}}, "undSalFixo", "2"},
    {"number in the street name", {{"FP_LOG", "RUA 25 DE MARCO 100"}}, "nrLograd", "25100"},
    {"street without number", {{"FP_LOG", "RUA SEM NUMERO"}}, "nrLograd", "S/N"},
    {"auditory deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "2"}}, "defAuditiva", "S"},
    {"quota with a deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "6"}}, "infoCota", "S"},
    {"other flags of a deficiency", {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "6"}}, "defFisica", "N"},
    {"deficiency code 0",
     {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "0"}},
     "infoDeficiencia",
     "(ausente)"},
    {"deficiency code outside the table",
     {{"FP_DEF", "S"}, {"FP_DEFICIENCIA", "7"}},
     "infoDeficiencia",
     "(ausente)"},
    {"deficiency not flagged",
     {{"FP_DEF", "N"}, {"FP_DEFICIENCIA", "3"}},
     "infoDeficiencia",
     "(ausente)"},
    {"CPF without mask", {{"FP_CIC", "52998224725"}}, "cpfTrab", "52998224725"},
    {"CPF with blanks", {{"FP_CIC", "529 982 247 25"}}, "cpfTrab", "52998224725"},
    {"CEP without mask", {{"FP_CEP", "01011100"}}, "cep", "01011100"},
    {"CEP with hyphen only", {{"FP_CEP", "01011-100"}}, "cep", "01011100"},
};

TEST_P(S2200Test, WorkerCodesAndTexts) {
    for (const MappingCase& mapping : mappingCases) {
        SCOPED_TRACE(mapping.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, mapping.workerChanges);
        const std::string document = validDocument(fixture, "S-2200", currentVersion);
        EXPECT_EQ(elementText(document, mapping.element), mapping.expected);
    }
}

TEST_P(S2200Test, JobRegimeAndCompanyParameters) {
    struct Case {
        const char* name;
        test_support::SurroundingChanges changes;
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        {"regime 3", {.job = {{"F_REGIME", "3"}}}, "tpRegJor", "4"},
        {"base month of the company", {.parameters = {{"P_DTBASE", "11"}}}, "dtBase", "11"},
        {"no base month", {.parameters = {{"P_DTBASE", ""}}}, "dtBase", "(ausente)"},
        {"union CNPJ without mask",
         {.categoryUnion = {{"S_CNPJ", "11222333000181"}}},
         "cnpjSindCategProf",
         "11222333000181"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture, item.changes);
        insertWorker(fixture);
        const std::string document = validDocument(fixture, "S-2200", currentVersion);
        EXPECT_EQ(elementText(document, item.element), item.expected);
    }
}

TEST_P(S2200Test, WorkerNotFoundAddsNoEvent) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        const char* consolidation;
    };
    const Case cases[] = {
        {"dismissed", {{"FP_CON", "09"}}, "N"},
        {"other company", {{"FP_EMP", "002"}}, "N"},
        {"other code", {{"FP_COD", "000124"}}, "S"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        fixture.context.consolidationFlag = item.consolidation;
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Nenhum Funcionário localizado."});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

TEST_P(S2200Test, ConsolidationFindsTheWorkerOfAnotherCompany) {
    test_support::BuilderFixture fixture(GetParam());
    insertWorkerSurroundings(fixture);
    insertWorker(fixture, {{"FP_EMP", "002"}});
    insertDependant(fixture, 1, {{"D_EMP", "002"}});
    // The same code in company "001" is another worker's: its dependant is not this one's.
    insertDependant(fixture, 2, {{"D_NOM", "OUTRO DEPENDENTE"}, {"D_CPF", "111.444.777-35"}});
    fixture.context.consolidationFlag = "S";
    const std::string document = validDocument(fixture, "S-2200", currentVersion);
    EXPECT_EQ(elementText(document, "nmDep"), "LUCAS DE SOUZA");
    EXPECT_EQ(test_support::elementTexts(document, "nmDep"),
              std::vector<std::string>{"LUCAS DE SOUZA"});
}

// Values the event cannot carry as they are stop the admission with a message naming the
// worker (or the union) and the field.
TEST_P(S2200Test, ValuesThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        PayrollRow workerChanges;
        PayrollRow dependant;
        const char* message;
    };
    const Case cases[] = {
        {"CPF short of a digit",
         {{"FP_CIC", "529.982.247-2"}},
         {},
         "Funcionário 000123: o CPF (FP_CIC) \"529.982.247-2\" não tem 11 dígitos."},
        {"CEP with a digit too many",
         {{"FP_CEP", "01011-1000"}},
         {},
         "Funcionário 000123: o CEP (FP_CEP) \"01011-1000\" não tem 8 dígitos."},
        {"CPF of a dependant",
         {},
         {{"D_CPF", "714.602"}},
         "Funcionário 000123: o CPF do dependente LUCAS DE SOUZA (D_CPF) \"714.602\" não tem 11 "
         "dígitos."},
        {"salary unit outside the table",
         {{"FP_C11", "7"}},
         {},
         "Funcionário 000123: o valor \"7\" de unidade do salário (FP_C11) não corresponde a "
         "nenhum código do eSocial."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture);
        insertWorker(fixture, item.workerChanges);
        if (!item.dependant.empty()) insertDependant(fixture, 1, item.dependant);
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

TEST_P(S2200Test, UnionAndRegimeThatCannotBeSentRefuseTheWorker) {
    struct Case {
        const char* name;
        test_support::SurroundingChanges changes;
        const char* message;
    };
    const Case cases[] = {
        {"regime outside the table",
         {.job = {{"F_REGIME", "4"}}},
         "Funcionário 000123: o valor \"4\" de regime de jornada (F_REGIME) não corresponde a "
         "nenhum código do eSocial."},
        {"union CNPJ short of digits",
         {.categoryUnion = {{"S_CNPJ", "11.222.333/0001"}}},
         "Sindicato 002: o CNPJ (S_CNPJ) \"11.222.333/0001\" não tem 14 dígitos."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        test_support::BuilderFixture fixture(GetParam());
        insertWorkerSurroundings(fixture, item.changes);
        insertWorker(fixture);
        fixture.build("S-2200", test_support::workerCode, currentVersion);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{item.message});
        EXPECT_TRUE(fixture.prepare().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, S2200Test, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
