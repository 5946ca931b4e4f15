/*
 * Checks the employer's table events, S-1000 to S-1070, from payroll rows to the finished event. A
 * test inserts rows through a fixture, builds with an event name, a record key and a layout
 * version, and then reads either the operation group of the event in the container or the signed
 * document that prepare returns. A refusal is checked as an exact message together with an empty
 * container. Rows stay in the database for the whole test, so cases that insert their own rows use
 * distinct keys. The suite runs once for each backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/builder_fixture.h"

using esocial::TTipoEvento;
using esocial::TVersaoeSocial;
using test_support::Backend;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::valueText;

namespace {

// One layout from each side of esocial::isSLayout, for the tests that do not walk through the
// versions. Several rules differ between the two, such as the contact in S-1000 and the whole of
// S-1030.
constexpr TVersaoeSocial layout2x = TVersaoeSocial::ve02_05_00;
constexpr TVersaoeSocial layoutS12 = TVersaoeSocial::veS01_02_00;

std::string versionTrace(TVersaoeSocial version) {
    return std::string(esocial::versionName(version));
}

// The value at a path of the operation group of the container's first table event of a kind.
std::string operationValue(BuilderFixture& fixture, TTipoEvento kind, std::size_t index,
                           std::string_view path) {
    // The index counts within the collection of this kind, not within the whole container. The
    // cast is unchecked, so the kind must be one whose events derive from TEventoTabela, and
    // callers first make sure that the event exists.
    auto& event = static_cast<esocial::TEventoTabela&>(
        fixture.component().Eventos().collectionOf(kind).event(index));
    return valueText(event.operacao().value(path));
}

std::size_t countOf(BuilderFixture& fixture, TTipoEvento kind) {
    return fixture.component().Eventos().collectionOf(kind).Count();
}

// Builds the record in every layout version with a schema of the event; each built document
// must sign and validate. Returns the documents of the last version.
void expectValidEverywhere(BuilderFixture& fixture, std::string_view event, TTipoEvento kind,
                           const std::string& key, std::size_t events,
                           const std::function<void(TVersaoeSocial, const std::string&)>& check) {
    // Each pass builds anew, and the events of the last version stay in the container afterwards.
    // The S-1020 and S-1070 tests rely on that when they read operation values after this helper
    // returns.
    for (const TVersaoeSocial version : test_support::versionsWithSchema(kind)) {
        SCOPED_TRACE(versionTrace(version));
        fixture.build(event, key, version);
        // A failed ASSERT leaves only this helper, not the test that called it. The front() call
        // is reached only on failure, when there is at least one message, so it never touches an
        // empty vector.
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), events);
        for (const auto& document : documents) {
            EXPECT_EQ(document.kind, kind);
            EXPECT_TRUE(document.valid) << document.message;
            // The check runs for each document, so with two events it may only name values that
            // both share. What tells them apart has to be compared by the caller.
            check(version, document.signedDocument);
        }
    }
}

class EmployerTablesTest : public testing::TestWithParam<Backend> {
  protected:
    // This runs before the test body, and so before the body opens its fixture on the same
    // backend.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// ---- S-1000 ----

void insertCompany(BuilderFixture& fixture, const std::string& code, const std::string& name,
                   const std::string& cpf, const std::string& areaCode, const std::string& phone,
                   const std::string& classification = "99") {
    fixture.insert("CTBEMPR2", {{"E_CO", code},
                                {"E_NO", name},
                                {"E_ATIVA2", "S"},
                                {"ESOCIAL_T21", "2062"},
                                {"ESOCIAL_T08", classification},
                                {"E_RNO", "  MARIA APARECIDA SOUZA "},
                                {"E_RCI", cpf},
                                {"E_DDD", areaCode},
                                {"E_TEL", phone},
                                {"E_EMAIL", " rh@metalurgica.com.br "}});
}

TEST_P(EmployerTablesTest, S1000OfTheCurrentCompanyInEveryLayout) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture, "001", "  METALURGICA EXEMPLO LTDA ", "529.982.247-25", " 11 ",
                  " 33224455 ");
    // The second company differs in name, CPF and phone, so any value taken from the wrong row
    // would show up in the checks below, although its code is the key passed to the build.
    insertCompany(fixture, "002", "OUTRA EMPRESA", "111.444.777-35", "21", "22223333");
    fixture.context.softwareHouse = {"11222333000181", "SISTEMAS DE FOLHA LTDA", "SUPORTE",
                                     "1133334444", "suporte@example.com"};

    // The grid row does not matter: S-1000 is always the current company's.
    expectValidEverywhere(fixture, "S-1000", TTipoEvento::teS1000, "002", 1,
                          [](TVersaoeSocial version, const std::string& document) {
                              EXPECT_EQ(elementText(document, "iniValid"), "2018-08");
                              EXPECT_EQ(elementText(document, "classTrib"), "99");
                              EXPECT_EQ(elementText(document, "indDesFolha"), "1");
                              // The layouts split here. In the S layouts the contact group must be
                              // missing, so the lambda returns before the checks on the contact
                              // and the software house, which would find nothing to read.
                              if (esocial::isSLayout(version)) {
                                  // A company in general is no micro or small company.
                                  EXPECT_EQ(elementText(document, "indPorte"), "(ausente)");
                                  EXPECT_EQ(elementText(document, "indCoop"), "0");
                                  EXPECT_EQ(elementText(document, "contato"), "(ausente)");
                                  return;
                              }
                              EXPECT_EQ(elementText(document, "nmRazao"),
                                        "METALURGICA EXEMPLO LTDA");
                              EXPECT_EQ(elementText(document, "natJurid"), "2062");
                              EXPECT_EQ(elementText(document, "nmCtt"), "MARIA APARECIDA SOUZA");
                              EXPECT_EQ(elementText(document, "cpfCtt"), "52998224725");
                              // Area code and phone are trimmed one by one and then joined: " 11 "
                              // and " 33224455 " give 1133224455. Trimming only the joined text
                              // would leave blanks in the middle.
                              EXPECT_EQ(elementText(document, "foneFixo"), "1133224455");
                              EXPECT_EQ(elementText(document, "email"), "rh@metalurgica.com.br");
                              EXPECT_EQ(elementText(document, "cnpjSoftHouse"), "11222333000181");
                              EXPECT_EQ(elementText(document, "nmCont"), "SUPORTE");
                          });
}

TEST_P(EmployerTablesTest, S1000ContactWhateverTheMaskOrARefusalNamingTheCompany) {
    BuilderFixture fixture(GetParam());
    // A null name means that the company is never inserted. A null refusal means that the build
    // must succeed; otherwise the three expected values are null and must not be compared.
    struct Case {
        const char* company;
        const char* name;
        const char* cpf;
        const char* areaCode;
        const char* phone;
        const char* nmRazao;
        const char* cpfCtt;
        const char* foneFixo;
        const char* refusal;
    };
    // The CPF is reduced to its digits and needs 11 of them; "529.982.247" has only 9. The phone
    // is trimmed but keeps its mask, so " 011 " and " 3322-4455 " give 0113322-4455. Lengths are
    // cut: "0011" and "987654321012" make 16 characters, of which 15 remain, and the long company
    // name stops after 40, in the middle of AUTOMOTIVAS.
    const Case cases[] = {
        {"001", "ACME", "529.982.247-25", "11", "33224455", "ACME", "52998224725", "1133224455",
         nullptr},
        {"002", "ACME", "52998224725", " 011 ", " 3322-4455 ", "ACME", "52998224725",
         "0113322-4455", nullptr},
        {"003", "INDUSTRIA E COMERCIO DE PECAS AUTOMOTIVAS DO ABC LTDA", "529982247-25", "0011",
         "987654321012", "INDUSTRIA E COMERCIO DE PECAS AUTOMOTIVA", "52998224725",
         "001198765432101", nullptr},
        {"004", "ACME", "529.982.247", "11", "33224455", nullptr, nullptr, nullptr,
         "Empresa 004: o CPF do responsável (E_RCI) \"529.982.247\" não tem 11 dígitos."},
        {"005", "ACME", "", "11", "33224455", nullptr, nullptr, nullptr,
         "Empresa 005: o CPF do responsável (E_RCI) \"\" não tem 11 dígitos."},
        {"006", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         "Empresa não encontrada."},
    };
    for (const Case& row : cases) {
        if (row.name)
            insertCompany(fixture, row.company, row.name, row.cpf, row.areaCode, row.phone);
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.company);
        // S-1000 takes its company from the context, so the case is chosen here and the record key
        // stays empty.
        fixture.context.companyCode = row.company;
        fixture.build("S-1000", "", layout2x);
        if (row.refusal) {
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{row.refusal});
            EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
            // The expected values of a refused case are null pointers, and comparing a std::string
            // with one is undefined, so the loop must move on before the checks below.
            continue;
        }
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS1000), 1u);
        const auto at = [&](std::string_view path) {
            return operationValue(fixture, TTipoEvento::teS1000, 0, path);
        };
        EXPECT_EQ(at("infoCadastro/nmRazao"), row.nmRazao);
        EXPECT_EQ(at("infoCadastro/contato/cpfCtt"), row.cpfCtt);
        EXPECT_EQ(at("infoCadastro/contato/foneFixo"), row.foneFixo);
    }
    // The S-1.x layouts send no contact, so its CPF does not stop them.
    fixture.context.companyCode = "004";
    fixture.build("S-1000", "", layoutS12);
    EXPECT_TRUE(fixture.prompt.messages.empty());
    EXPECT_EQ(countOf(fixture, TTipoEvento::teS1000), 1u);
}

TEST_P(EmployerTablesTest, S1000ClassificationOfThePayrollAndWhatItAllows) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* company;
        const char* classification;  // ESOCIAL_T08
        const char* classTrib;
        const char* indDesFolha;
        const char* indPorte;
        const char* refusal;
    };
    // The stored value is trimmed and filled up to two digits before it is looked up: "1" gives 01
    // and "3 " gives 03. An empty value and an unknown one have different messages, and the
    // message quotes the text as stored, "5" and not "05". Among the accepted cases only 99 and 03
    // declare the relief, and only 01, 03 and 04 send indPorte.
    const Case cases[] = {
        {"001", "99", "99", "1", "(ausente)", nullptr},
        // The Simples Nacional and the individual micro-entrepreneur are micro or small companies;
        // the relief is declared only by the classifications that may declare it.
        {"002", "1", "01", "0", "S", nullptr},
        {"003", "3 ", "03", "1", "S", nullptr},
        {"004", "04", "04", "0", "S", nullptr},
        {"005", "85", "85", "0", "(ausente)", nullptr},
        {"006", "", nullptr, nullptr, nullptr,
         "Empresa 006: o campo classificação tributária (ESOCIAL_T08) não está preenchido."},
        // A natural person's classification does not fit an employer identified by CNPJ.
        {"007", "21", nullptr, nullptr, nullptr,
         "Empresa 007: o valor \"21\" de classificação tributária (ESOCIAL_T08) não corresponde "
         "a nenhum código do eSocial."},
        {"008", "5", nullptr, nullptr, nullptr,
         "Empresa 008: o valor \"5\" de classificação tributária (ESOCIAL_T08) não corresponde a "
         "nenhum código do eSocial."},
    };
    for (const Case& row : cases) {
        insertCompany(fixture, row.company, "ACME", "529.982.247-25", "11", "33224455",
                      row.classification);
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.company) + " [" + row.classification + "]");
        fixture.context.companyCode = row.company;
        fixture.build("S-1000", "", layoutS12);
        if (row.refusal) {
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{row.refusal});
            EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
            continue;
        }
        // Preparing the event as well shows that each accepted combination of classification,
        // relief and size also passes the schema, not just that the single values are as expected.
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        EXPECT_EQ(elementText(document, "classTrib"), row.classTrib);
        EXPECT_EQ(elementText(document, "indDesFolha"), row.indDesFolha);
        EXPECT_EQ(elementText(document, "indPorte"), row.indPorte);
    }
}

// ---- S-1005 ----

TEST_P(EmployerTablesTest, S1005NamesWhatThePayrollLacksForAnEstablishment) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* company;
        const char* cnpj;  // E_CGC; null: no parameter row
        const char* refusal;
    };
    // No case here produces an event. A complete CNPJ still ends in the refusal about the CNAE,
    // while an empty or short one is refused for the CNPJ itself, so the CNPJ is looked at first.
    // "11.222.333/0001" holds 12 of the 14 digits.
    const Case cases[] = {
        {"001", "11.222.333/0001-81",
         "Empresa 001: a folha não guarda o CNAE preponderante do estabelecimento, que o evento "
         "S-1005 exige."},
        {"002", "", "Empresa 002: o campo CNPJ do estabelecimento (E_CGC) não está preenchido."},
        {"003", "11.222.333/0001",
         "Empresa 003: o CNPJ do estabelecimento (E_CGC) \"11.222.333/0001\" não tem 14 "
         "dígitos."},
        {"004", nullptr, "Nenhuma Filial encontrada."},
    };
    for (const Case& row : cases) {
        fixture.insert("CTBEMPR2", {{"E_CO", row.company},
                                    {"E_NO", "ACME"},
                                    {"E_CGC", row.cnpj ? row.cnpj : "11.222.333/0001-81"}});
        // The establishment is found through its parameter row. Company 004 has a row in CTBEMPR2
        // with a full CNPJ but none here, and that alone leads to "Nenhuma Filial encontrada."
        if (row.cnpj) fixture.insert("FOLPARAM", {{"P_EMP", row.company}, {"P_FPAS", "515"}});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.company);
        fixture.build("S-1005", row.company, layoutS12);
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{row.refusal});
    }
}

// ---- S-1010 ----

TEST_P(EmployerTablesTest, S1010OfARubricInEveryLayout) {
    BuilderFixture fixture(GetParam());
    fixture.insert("ESOCIAL_TABELA3",
                   {{"T3_COD", "1000"}, {"T3_DES", "Salário"}, {"T3_VAL", "2014-01-01"}});
    // Class 1 with "S" in E_INS and E_FGT is what gives code 11 for both codIncCP and codIncFGTS.
    // The description and the nature are sent as they are stored.
    fixture.insert("FOLEVENT", {{"E_COD", "001"},
                                {"E_DES", "SALARIO MENSAL"},
                                {"E_ESOCIAL_COD", "1000"},
                                {"E_CLASS1", "1"},
                                {"E_INS", "S"},
                                {"E_IRR", "S"},
                                {"E_FGT", "S"},
                                {"E_ESOCIAL_STA", "0"}});
    expectValidEverywhere(fixture, "S-1010", TTipoEvento::teS1010, "001", 1,
                          [](TVersaoeSocial, const std::string& document) {
                              EXPECT_EQ(elementText(document, "codRubr"), "001");
                              EXPECT_EQ(elementText(document, "ideTabRubr"), "001");
                              // The nature's 2014 moves up to the employer's validity.
                              EXPECT_EQ(elementText(document, "iniValid"), "2018-08");
                              EXPECT_EQ(elementText(document, "dscRubr"), "SALARIO MENSAL");
                              EXPECT_EQ(elementText(document, "natRubr"), "1000");
                              EXPECT_EQ(elementText(document, "tpRubr"), "1");
                              EXPECT_EQ(elementText(document, "codIncCP"), "11");
                              EXPECT_EQ(elementText(document, "codIncFGTS"), "11");
                          });
}

TEST_P(EmployerTablesTest, S1010TypeIncidencesAndValidityFromThePayrollColumns) {
    BuilderFixture fixture(GetParam());
    // Both natures begin before 2018-08, the start of the employer's validity, so either date has
    // to be moved up to it: 2014-01 for 1000 and 2016-07 for 9201.
    fixture.insert("ESOCIAL_TABELA3", {{"T3_COD", "1000"}, {"T3_VAL", "2014-01-01"}});
    fixture.insert("ESOCIAL_TABELA3", {{"T3_COD", "9201"}, {"T3_VAL", "2016-07-15"}});
    // The fields down to nature are stored in FOLEVENT; those from tpRubr on are what the event
    // must carry.
    struct Case {
        const char* code;
        const char* payrollClass;
        const char* ins;
        const char* irr;
        const char* fgt;
        const char* nature;
        const char* tpRubr;
        const char* codIncCP;
        const char* codIncIRRF;
        const char* codIncFGTS;
        const char* natRubr;
        const char* iniValid;
    };
    // Each flag opens one incidence and the class then picks its code. With the flags on, class 4
    // gives 31, 46 and 11, while class 15 gives 12, 32 and 12. A flag that is off gives 00
    // whatever the class, as E_FGT does for 501. Class 7 ends with the same codes as class 1. As
    // text, "1000" would sort before "500" and wrongly come out as type 1. Codes 106 and 107 find
    // no nature row, and their validity falls back to 2018-08.
    const Case cases[] = {
        // Codes compare as numbers: above 500 is a deduction, "1000" among them.
        {"500", "4", "S", "S", "S", "1000", "1", "31", "46", "11", "1000", "2018-08"},
        {"501", "5", "S", "S", "N", "9201", "2", "32", "47", "00", "9201", "2018-08"},
        {"1000", "9", "S", "S", "S", "1000", "2", "11", "48", "11", "1000", "2018-08"},
        {"101", "11", "S", "S", "S", "1000", "1", "51", "11", "11", "1000", "2018-08"},
        {"102", "15", "S", "S", "S", "1000", "1", "12", "32", "12", "1000", "2018-08"},
        {"103", "19", "S", "S", "S", "1000", "1", "11", "33", "11", "1000", "2018-08"},
        {"104", "7", "S", "S", "S", "1000", "1", "11", "11", "11", "1000", "2018-08"},
        // Only a capital "S" counts; an empty class is class 0.
        {"105", "", "s", "", "N", "1000", "1", "00", "00", "00", "1000", "2018-08"},
        // An empty nature is 0; a nature with blanks is sent trimmed but looked up as stored.
        {"106", "1", "S", "S", "S", "", "1", "11", "11", "11", "0", "2018-08"},
        {"107", "1", "S", "S", "S", " 1000", "1", "11", "11", "11", "1000", "2018-08"},
    };
    for (const Case& row : cases) {
        fixture.insert("FOLEVENT", {{"E_COD", row.code},
                                    {"E_DES", "RUBRICA"},
                                    {"E_ESOCIAL_COD", row.nature},
                                    {"E_CLASS1", row.payrollClass},
                                    {"E_INS", row.ins},
                                    {"E_IRR", row.irr},
                                    {"E_FGT", row.fgt}});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.code);
        fixture.build("S-1010", row.code, layoutS12);
        // The checks below read the event at index 0, so it must exist. A count of exactly 1 also
        // shows that the event of the previous case is gone.
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS1010), 1u);
        const auto at = [&](std::string_view path) {
            return operationValue(fixture, TTipoEvento::teS1010, 0, path);
        };
        EXPECT_EQ(at("dadosRubrica/tpRubr"), row.tpRubr);
        EXPECT_EQ(at("dadosRubrica/codIncCP"), row.codIncCP);
        EXPECT_EQ(at("dadosRubrica/codIncIRRF"), row.codIncIRRF);
        EXPECT_EQ(at("dadosRubrica/codIncFGTS"), row.codIncFGTS);
        EXPECT_EQ(at("dadosRubrica/natRubr"), row.natRubr);
        EXPECT_EQ(at("ideRubrica/iniValid"), row.iniValid);
    }
    fixture.build("S-1010", "999", layoutS12);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
}

TEST_P(EmployerTablesTest, TableEventsTakeTheOperationChosenInTheSettings) {
    BuilderFixture fixture(GetParam());
    // Nature 1000 has no row in ESOCIAL_TABELA3 in this test, so the validity can only come from
    // the employer. That is the 2018-08 expected in novaValidade.
    fixture.insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_COD", "1000"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "007"}, {"F_DE", "SOLDADOR"}, {"F_CB", "724315"}});
    struct Case {
        int item;
        const char* group;
        const char* newValidity;  // novaValidade/iniValid
    };
    // The item is the position of the chosen operation: 0 includes, 1 alters and 2 excludes. Only
    // an alteration carries a novaValidade group.
    const Case cases[] = {
        {0, "inclusao", "(ausente)"}, {1, "alteracao", "2018-08"}, {2, "exclusao", "(ausente)"}};
    for (const auto& [item, group, newValidity] : cases) {
        fixture.context.operationItem = item;
        for (const auto& [event, key] : {std::pair{"S-1010", "001"}, std::pair{"S-1030", "007"}}) {
            SCOPED_TRACE(std::string(event) + " " + group);
            // Both events are built in a 2.x layout because S-1030 is refused in the S layouts.
            fixture.build(event, key, layout2x);
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            EXPECT_NE(documents[0].signedDocument.find("<" + std::string(group) + ">"),
                      std::string::npos);
            const std::string& document = documents[0].signedDocument;
            // The record's own identification has an iniValid too, so the search must start at the
            // novaValidade group. Reading the whole document could return the other date and hide
            // a missing group.
            const auto validity = document.find("<novaValidade>");
            EXPECT_EQ(validity == std::string::npos
                          ? "(ausente)"
                          : elementText(document.substr(validity), "iniValid"),
                      newValidity);
        }
    }
}

// ---- S-1020 ----

TEST_P(EmployerTablesTest, S1020OnePerParameterRowOfTheCompany) {
    BuilderFixture fixture(GetParam());
    insertCompany(fixture, "002", "FILIAL", "529.982.247-25", "11", "33224455");
    insertCompany(fixture, "003", "SEM PARAMETROS", "529.982.247-25", "11", "33224455");
    // Two parameter rows of one company must give two events. Company 003 has a row in CTBEMPR2
    // but no parameters, and is refused at the end of the test.
    fixture.insert("FOLPARAM", {{"P_EMP", "002"}, {"P_FPAS", "515"}, {"P_CTER", "0115"}});
    fixture.insert("FOLPARAM", {{"P_EMP", "002"}, {"P_FPAS", "507"}, {"P_CTER", "0079"}});
    expectValidEverywhere(fixture, "S-1020", TTipoEvento::teS1020, "002", 2,
                          [](TVersaoeSocial, const std::string& document) {
                              // These values are the same for both events. The validity expected
                              // here is 2019-01, unlike the 2018-08 of the rubrics and jobs.
                              EXPECT_EQ(elementText(document, "codLotacao"), "001");
                              EXPECT_EQ(elementText(document, "iniValid"), "2019-01");
                              EXPECT_EQ(elementText(document, "tpLotacao"), "01");
                          });
    std::vector<std::string> fpas;
    for (std::size_t i = 0; i < 2; ++i) {
        // Joining both codes of an event keeps them together, so a codTercs taken from the other
        // parameter row would be noticed. Two separate lists would still match after such a
        // mix-up.
        fpas.push_back(
            operationValue(fixture, TTipoEvento::teS1020, i, "dadosLotacao/fpasLotacao/fpas") +
            "/" +
            operationValue(fixture, TTipoEvento::teS1020, i, "dadosLotacao/fpasLotacao/codTercs"));
    }
    // The test does not depend on the order in which the database returns the rows, so the pairs
    // are sorted before they are compared.
    std::sort(fpas.begin(), fpas.end());
    EXPECT_EQ(fpas, (std::vector<std::string>{"507/0079", "515/0115"}));

    fixture.build("S-1020", "003", layoutS12);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhuma Filial encontrada."});
}

// ---- S-1030 ----

TEST_P(EmployerTablesTest, S1030OfAJobInTheLayoutsThatHaveIt) {
    BuilderFixture fixture(GetParam());
    fixture.insert(
        "FOLFUNCA",
        {{"F_CO", "007"}, {"F_DE", "  SOLDADOR  "}, {"F_CB", "724315"}, {"F_ESOCIAL_STA", "0"}});
    // The helper asks for the versions that have a schema of the event, so layouts without S-1030
    // are not built here; the next test covers the S layouts.
    expectValidEverywhere(fixture, "S-1030", TTipoEvento::teS1030, "007", 1,
                          [](TVersaoeSocial, const std::string& document) {
                              EXPECT_EQ(elementText(document, "codCargo"), "007");
                              EXPECT_EQ(elementText(document, "iniValid"), "2018-08");
                              EXPECT_EQ(elementText(document, "nmCargo"), "SOLDADOR");
                              EXPECT_EQ(elementText(document, "codCBO"), "724315");
                          });
    // The layout matters here: an S layout would refuse S-1030 for the layout, and the message
    // about the missing job could not be checked.
    fixture.build("S-1030", "008", layout2x);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhuma Função localizada."});
}

TEST_P(EmployerTablesTest, S1030RefusedInTheLayoutsWithoutAJobTable) {
    BuilderFixture fixture(GetParam());
    // The job exists and builds in the 2.x layouts, so the refusal below can only come from the
    // version.
    fixture.insert("FOLFUNCA", {{"F_CO", "007"}, {"F_DE", "SOLDADOR"}, {"F_CB", "724315"}});
    for (const TVersaoeSocial version : esocial::allVersions) {
        if (!esocial::isSLayout(version)) continue;
        SCOPED_TRACE(versionTrace(version));
        fixture.build("S-1030", "007", version);
        EXPECT_EQ(countOf(fixture, TTipoEvento::teS1030), 0u);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"O evento S-1030 não existe no leiaute " +
                                           versionTrace(version) +
                                           ": os cargos são informados no próprio vínculo."});
    }
}

// ---- S-1070 ----

test_support::PayrollRow processRow(const std::string& company, const std::string& number,
                                    const std::string& status) {
    return {{"P_EMP", company},  {"P_TIPO", "2"},   {"P_NUM", number},       {"E_STA", status},
            {"E_TIP", "2"},      {"E_NUM", number}, {"E_VAL", "2019-01"},    {"E_AUD", "1"},
            {"E_MAT", "1"},      {"E_UF", "SP"},    {"E_MUN", "3550308"},    {"E_IDV", "12"},
            {"E_SUS", "123456"}, {"E_EXI", "92"},   {"E_DAT", "2019-03-10"}, {"E_IND", "S"}};
}

// Only a column already in the row is changed. A name that processRow does not set leaves the row
// as it was, so new columns have to be added there first.
void setColumn(test_support::PayrollRow& row, const std::string& column, const std::string& value) {
    for (auto& [name, text] : row) {
        if (name == column) text = value;
    }
}

// It has the 20 digits that a judicial process number needs in the S-1.2 layout. It lives for the
// whole program, so a case table may keep a pointer to its text.
const std::string judicialNumber = "12345678901234567890";

TEST_P(EmployerTablesTest, S1070PerPendingRowOfTheProcessInEveryLayout) {
    BuilderFixture fixture(GetParam());
    // Of the four rows inserted in this test, two qualify: they belong to company 001 and have
    // status 0. Both have the same number, and each becomes an event of its own.
    fixture.insert("FOLPROCE", processRow("001", judicialNumber, "0"));
    auto second = processRow("001", judicialNumber, "0");
    // A reason the layouts lack stands for the judicial deposit, which this process made.
    setColumn(second, "E_EXI", "06");
    setColumn(second, "E_IND", "S");
    fixture.insert("FOLPROCE", second);
    // Already sent, and another company's process of the same number: not built.
    fixture.insert("FOLPROCE", processRow("001", judicialNumber, "1"));
    fixture.insert("FOLPROCE", processRow("002", judicialNumber, "0"));

    expectValidEverywhere(fixture, "S-1070", TTipoEvento::teS1070, judicialNumber, 2,
                          [](TVersaoeSocial, const std::string& document) {
                              EXPECT_EQ(elementText(document, "tpProc"), "2");
                              EXPECT_EQ(elementText(document, "nrProc"), judicialNumber);
                              EXPECT_EQ(elementText(document, "iniValid"), "2019-01");
                              EXPECT_EQ(elementText(document, "indMatProc"), "1");
                              EXPECT_EQ(elementText(document, "ufVara"), "SP");
                              EXPECT_EQ(elementText(document, "codMunic"), "3550308");
                              EXPECT_EQ(elementText(document, "dtDecisao"), "2019-03-10");
                          });
    std::vector<std::string> suspensions;
    for (std::size_t i = 0; i < 2; ++i) {
        auto& event = static_cast<esocial::TEventoTabela&>(
            fixture.component().Eventos().collectionOf(TTipoEvento::teS1070).event(i));
        const auto& items = event.operacao().items("dadosProc/infoSusp");
        // The group can repeat, so it is read as a list. Each event must hold exactly one
        // suspension, that of its own row, and the first item is only read once that is certain.
        ASSERT_EQ(items.size(), 1u);
        suspensions.push_back(valueText(items[0].value("indSusp")) + "/" +
                              valueText(items[0].value("indDeposito")));
    }
    std::sort(suspensions.begin(), suspensions.end());
    // The first row keeps its reason 92, and the second has its 06 replaced by 02. Both report the
    // deposit, and sorting removes any dependence on the order of the rows.
    EXPECT_EQ(suspensions, (std::vector<std::string>{"02/S", "92/S"}));

    fixture.build("S-1070", "99999999999999999999", layoutS12);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhuma Processo encontrado."});
}

TEST_P(EmployerTablesTest, S1070CodesFromThePayrollValues) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* column;
        const char* value;
        TVersaoeSocial version;
        const char* path;
        const char* code;
        // Further columns that must change so that the row still builds. It is empty by default,
        // so most cases can leave it out.
        test_support::PayrollRow alsoChanged = {};
    };
    // Each case starts from a row that builds and changes the column under test. Matter 9 becomes
    // 99 in the 2.x layout, while 3 and 7 are sent unchanged. Only a capital "S" is a deposit, so
    // "s" gives N. Reasons 06 and empty both become 02 for a judicial process. Type 4 needs its
    // two extra changes because neither the 20-digit number nor reason 92 fits it.
    const Case cases[] = {
        {"E_EXI", "01", layoutS12, "dadosProc/infoSusp/indSusp", "01"},
        // A final decision leaves no deposit.
        {"E_EXI", "90", layoutS12, "dadosProc/infoSusp/indSusp", "90", {{"E_IND", "N"}}},
        {"E_EXI", "06", layoutS12, "dadosProc/infoSusp/indSusp", "02"},
        {"E_EXI", "", layoutS12, "dadosProc/infoSusp/indSusp", "02"},
        {"E_IND", "s", layoutS12, "dadosProc/infoSusp/indDeposito", "N"},
        {"E_MAT", "7", layoutS12, "dadosProc/indMatProc", "7"},
        {"E_MAT", "3", layout2x, "dadosProc/indMatProc", "3"},
        {"E_MAT", "9", layout2x, "dadosProc/indMatProc", "99"},
        {"E_TIP", "3", layout2x, "ideProcesso/tpProc", "3"},
        // A FAP contest has 16 digits and is its own suspension reason.
        {"E_TIP",
         "4",
         layoutS12,
         "ideProcesso/tpProc",
         "4",
         {{"E_NUM", "1234567890123456"}, {"E_EXI", "14"}}},
        {"E_AUD", "2", layoutS12, "dadosProc/indAutoria", "2"},
    };
    int number = 0;
    for (const Case& row : cases) {
        // Counting up from 10000000000000000000 gives each case its own key, and each key has the
        // 20 digits of a judicial number, so the row is valid before any change. The value is too
        // large for a signed 64-bit integer, hence the ull suffix.
        const std::string key = std::to_string(10000000000000000000ull + number++);
        SCOPED_TRACE(std::string(row.column) + "=" + row.value);
        auto process = processRow("001", key, "0");
        setColumn(process, row.column, row.value);
        // Applied after the column under test, so these changes would win if both named the same
        // column.
        for (const auto& [column, value] : row.alsoChanged) setColumn(process, column, value);
        fixture.insert("FOLPROCE", process);
        fixture.build("S-1070", key, row.version);
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS1070), 1u)
            << testing::PrintToString(fixture.prompt.messages);
        EXPECT_EQ(operationValue(fixture, TTipoEvento::teS1070, 0, row.path), row.code);
    }
}

TEST_P(EmployerTablesTest, S1070ValuesWithoutACodeRefuseTheProcessNamingIt) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* column;
        const char* value;
        TVersaoeSocial version;
        const char* field;
    };
    // Some values are refused in one layout only. Type 3 and matters 3 and 9 are accepted in the
    // 2.x layout by the test above, but have no code in S-1.2. An empty type is reported as a
    // value without a code, not as a field left blank.
    const Case cases[] = {
        {"E_TIP", "5", layout2x, "tipo do processo (E_TIP)"},
        {"E_TIP", "", layout2x, "tipo do processo (E_TIP)"},
        {"E_TIP", "3", layoutS12, "tipo do processo (E_TIP)"},
        {"E_AUD", "3", layout2x, "autoria (E_AUD)"},
        {"E_AUD", "X", layoutS12, "autoria (E_AUD)"},
        {"E_MAT", "0", layout2x, "matéria (E_MAT)"},
        {"E_MAT", "9", layoutS12, "matéria (E_MAT)"},
        {"E_MAT", "3", layoutS12, "matéria (E_MAT)"},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string key = std::to_string(10000000000000000000ull + number++);
        SCOPED_TRACE(std::string(row.column) + "=" + row.value);
        // A good row first: a refused row takes the whole process with it.
        fixture.insert("FOLPROCE", processRow("001", key, "0"));
        auto process = processRow("001", key, "0");
        setColumn(process, row.column, row.value);
        fixture.insert("FOLPROCE", process);
        fixture.build("S-1070", key, row.version);
        // The good row alone would give one event, so a count of 0 shows that nothing of the
        // process is kept once one of its rows is refused.
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_EQ(
            fixture.prompt.messages,
            std::vector<std::string>{"Processo " + key + ": o valor \"" + row.value + "\" de " +
                                     row.field + " não corresponde a nenhum código do eSocial."});
    }
}

TEST_P(EmployerTablesTest, S1070CourtAndSuspensionsOnlyWhereTheProcessTypeAndMatterTakeThem) {
    BuilderFixture fixture(GetParam());
    struct Case {
        TVersaoeSocial version;
        test_support::PayrollRow changes;
        const char* nrProc;
        const char* iniValid;
        const char* codMunic;  // of the court, "(ausente)" without one
        const char* indSusp;   // "(ausente)" without a suspension
    };
    // The mask is dropped and only the digits are sent: "12345.678901/2345-67" gives the 17 digits
    // 12345678901234567, and the court mask gives 20. An administrative number may also have 21
    // digits. The reason used for an empty E_EXI depends on the type: 03 for type 1 and 14 for
    // type 4. In the 2.x layout the length is not held to these rules, so "123.456" passes with 6
    // digits.
    const std::vector<Case> cases{
        // An administrative process has no court: its municipality may be empty.
        {layoutS12,
         {{"E_TIP", "1"}, {"E_NUM", "12345.678901/2345-67"}, {"E_MUN", ""}, {"E_EXI", "03"}},
         "12345678901234567",
         "2019-01",
         "(ausente)",
         "03"},
        // Its unlisted reason is the administrative deposit; validity before the employer's
        // starts with the employer's.
        {layoutS12,
         {{"E_TIP", "1"}, {"E_NUM", "123456789012345678901"}, {"E_EXI", ""}, {"E_VAL", "2015-06"}},
         "123456789012345678901",
         "2018-08",
         "(ausente)",
         "03"},
        // A judicial process number in its court mask.
        {layoutS12,
         {{"E_NUM", "1234567-89.2023.4.03.6100"}},
         "12345678920234036100",
         "2019-01",
         "3550308",
         "92"},
        // FGTS only: neither court nor suspension.
        {layoutS12,
         {{"E_MAT", "7"}, {"E_MUN", ""}, {"E_NUM", judicialNumber}},
         judicialNumber.c_str(),
         "2019-01",
         "(ausente)",
         "(ausente)"},
        {layoutS12,
         {{"E_TIP", "4"}, {"E_NUM", "1234567890123456"}, {"E_EXI", ""}, {"E_MUN", ""}},
         "1234567890123456",
         "2019-01",
         "(ausente)",
         "14"},
        {layout2x,
         {{"E_TIP", "1"}, {"E_NUM", "123.456"}, {"E_MUN", ""}},
         "123456",
         "2019-01",
         "(ausente)",
         "92"},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string key = std::to_string(10000000000000000000ull + number++);
        SCOPED_TRACE(key);
        auto process = processRow("001", key, "0");
        for (const auto& [column, value] : row.changes) setColumn(process, column, value);
        // P_NUM still holds the key even where the case changes E_NUM, so the build finds the row
        // while nrProc shows the changed number.
        fixture.insert("FOLPROCE", process);
        fixture.build("S-1070", key, row.version);
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        // A valid document matters as much as the single values: it shows that the schema accepts
        // the process without the court or the suspension that was left out.
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        EXPECT_EQ(elementText(document, "nrProc"), row.nrProc);
        EXPECT_EQ(elementText(document, "iniValid"), row.iniValid);
        EXPECT_EQ(elementText(document, "codMunic"), row.codMunic);
        EXPECT_EQ(elementText(document, "indSusp"), row.indSusp);
    }
}

TEST_P(EmployerTablesTest, S1070WhatTheLayoutRequiresAndThePayrollLacksRefusesTheProcess) {
    BuilderFixture fixture(GetParam());
    struct Case {
        test_support::PayrollRow changes;
        const char* refusal;  // after "Processo <number>: "
    };
    // A blank field and a value without a code have different messages, as the two E_MUN cases
    // show, and a single space counts as blank. The number must fit the type: "123.456" has 6
    // digits where a judicial process needs 20, and 16 digits are neither 17 nor 21. The deposit
    // is compared after the reason is translated, so 06 with "N" is reported as suspension 02.
    const std::vector<Case> cases{
        {{{"E_MUN", ""}}, "o campo município da vara (E_MUN) não está preenchido."},
        {{{"E_MUN", "SAOPAUL"}},
         "o valor \"SAOPAUL\" de município da vara (E_MUN) não corresponde a nenhum código do "
         "eSocial."},
        {{{"E_IDV", " "}}, "o campo identificação da vara (E_IDV) não está preenchido."},
        {{{"E_SUS", ""}}, "o campo código da suspensão (E_SUS) não está preenchido."},
        {{{"E_DAT", ""}}, "o campo data da decisão (E_DAT) não está preenchido."},
        {{{"E_VAL", ""}}, "o campo início da validade (E_VAL) não está preenchido."},
        {{{"E_NUM", "123.456"}}, "o número do processo (E_NUM) \"123.456\" não tem 20 dígitos."},
        {{{"E_TIP", "1"}, {"E_NUM", "1234567890123456"}},
         "o número do processo (E_NUM) \"1234567890123456\" não tem 17 ou 21 dígitos."},
        // Each process type has its own suspension reasons.
        {{{"E_TIP", "1"}, {"E_NUM", "12345678901234567"}, {"E_EXI", "01"}},
         "o valor \"01\" de motivo da suspensão (E_EXI) não corresponde a nenhum código do "
         "eSocial."},
        {{{"E_TIP", "4"}, {"E_NUM", "1234567890123456"}, {"E_EXI", "92"}},
         "o valor \"92\" de motivo da suspensão (E_EXI) não corresponde a nenhum código do "
         "eSocial."},
        // The deposit must agree with the reason.
        {{{"E_EXI", "90"}, {"E_IND", "S"}},
         "a suspensão 90 exige o depósito do montante integral (E_IND) \"N\", e o processo tem "
         "\"S\"."},
        {{{"E_EXI", "06"}, {"E_IND", "N"}},
         "a suspensão 02 exige o depósito do montante integral (E_IND) \"S\", e o processo tem "
         "\"N\"."},
    };
    int number = 0;
    for (const Case& row : cases) {
        const std::string key = std::to_string(10000000000000000000ull + number++);
        SCOPED_TRACE(row.refusal);
        auto process = processRow("001", key, "0");
        for (const auto& [column, value] : row.changes) setColumn(process, column, value);
        fixture.insert("FOLPROCE", process);
        // The build stays with S-1.2 because these rules are not the same in every layout: the
        // short number "123.456", for one, is accepted for an administrative process in the 2.x
        // layout.
        fixture.build("S-1070", key, layoutS12);
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Processo " + key + ": " + row.refusal});
    }
}

// Each test runs once for each backend in the list, and the backend's name becomes the suffix of
// the test name. GoogleTest needs these suffixes to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, EmployerTablesTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
