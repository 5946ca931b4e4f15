#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "health_rows.h"
#include "support/builder_fixture.h"
#include "worker_event_rows.h"
#include "worker_rows.h"

namespace {

using esocial::TAmbiente;
using esocial::TVersaoeSocial;
using test_support::accident;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::exam;
using test_support::PayrollRow;

class HealthEventsTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

std::string accidentText(const std::string& shownDate) {
    return shownDate + " - " + test_support::representativeWorker(0).name;
}

TEST_P(HealthEventsTest, TheAccidentOfTheRowsDateIsCommunicatedInEveryLayoutThatHasTheEvent) {
    struct Case {
        const char* text;
        const char* dtAcid;
        const char* tpCat;
        const char* indCatObito;
        const char* dtObito;
        const char* hrsTrabAntesAcid;
        const char* nrRecCatOrig;
    };
    const std::vector<Case> cases{
        {"05/03/2024", "2024-03-05", "1", "N", "(ausente)", "0215", "(ausente)"},
        {"10/06/2024", "2024-06-10", "3", "S", "2024-06-12", "(ausente)", "(ausente)"},
        {"20/08/2024", "2024-08-20", "2", "N", "(ausente)", "0800", "1.1.0000000000000012345"}};
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLACIDENTE", accident("2024-03-05"));
    fixture.insert("FOLACIDENTE", accident("2024-06-10", {{"A_CAT", "3"},
                                                          {"A_OBI", "2024-06-12"},
                                                          {"A_TRA", "  :  "},
                                                          {"A_CLA", "2"},
                                                          {"A_POL", "S"}}));
    fixture.insert("FOLACIDENTE",
                   accident("2024-08-20", {{"A_CAT", "2"},
                                           {"A_OBI", "2024-08-25"},
                                           {"A_TRA", "08:00"},
                                           {"A_ULT_CAT", " 1.1.0000000000000012345 "}}));
    for (const auto version : test_support::sLayoutsWithSchema(esocial::TTipoEvento::teS2210)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " " + c.text);
            fixture.build("S-2210", "000001", version, accidentText(c.text));
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
            EXPECT_EQ(elementText(document, "matricula"), "000001");
            EXPECT_EQ(elementText(document, "dtAcid"), c.dtAcid);
            EXPECT_EQ(elementText(document, "tpCat"), c.tpCat);
            EXPECT_EQ(elementText(document, "indCatObito"), c.indCatObito);
            EXPECT_EQ(elementText(document, "dtObito"), c.dtObito);
            EXPECT_EQ(elementText(document, "hrAcid"), "0940");
            EXPECT_EQ(elementText(document, "hrsTrabAntesAcid"), c.hrsTrabAntesAcid);
            EXPECT_EQ(elementText(document, "nrRecCatOrig"), c.nrRecCatOrig);
        }
    }
}

TEST_P(HealthEventsTest, TheCommunicationCarriesThePlaceTheLesionAndTheMedicalCertificate) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLACIDENTE", accident("2024-03-05", {{"A_CLA", "2"}, {"A_POL", "S"}}));
    fixture.build("S-2210", "000001", TVersaoeSocial::veS01_02_00, accidentText("05/03/2024"));
    const auto documents = fixture.prepare();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(documents[0].valid) << documents[0].message;
    const std::string& document = documents[0].signedDocument;
    const std::vector<std::pair<const char*, std::string>> expected{
        {"tpAcid", "3"},
        {"indComunPolicia", "S"},
        {"codSitGeradora", "200004300"},
        {"iniciatCAT", "1"},
        {"tpLocal", "1"},
        {"dscLocal", "SETOR DE PRODUCAO"},
        {"tpLograd", "R"},
        {"dscLograd", "RUA DAS FLORES"},
        {"nrLograd", "120"},
        {"bairro", "centro"},
        {"cep", "01310100"},
        {"codMunic", "3550308"},
        {"uf", "SP"},
        {"codParteAting", "753030000"},
        {"lateralidade", "2"},
        {"codAgntCausador", "302010600"},
        {"dtAtendimento", "2024-03-06"},
        {"hrAtendimento", "1130"},
        {"indInternacao", "N"},
        {"durTrat", "15"},
        {"indAfast", "S"},
        {"dscLesao", "702005000"},
        {"dscCompLesao", "nao ha"},
        {"diagProvavel", "nao ha"},
        {"codCID", "S610"},
        {"nmEmit", "DR. PAULO SOUZA"},
        {"ideOC", "1"},
        {"nrOC", "123456"},
        {"ufOC", "SP"}};
    for (const auto& [tag, value] : expected) {
        EXPECT_EQ(elementText(document, tag), value) << tag;
    }
    // The place names the establishment by the full CNPJ, the employer by its root.
    const std::string place = document.substr(document.find("<ideLocalAcid>"));
    EXPECT_EQ(elementText(place, "nrInsc"), test_support::representativeEmployer().headOffice);
}

TEST_P(HealthEventsTest, TheLastDayWorkedIsSentForAccidentsFromTheDayTheEnvironmentTakesIt) {
    struct Case {
        TAmbiente environment;
        const char* accidentDate;
        const char* attendance;
        const char* afastamento;
        const char* ultDiaTrab;
        const char* houveAfast;
    };
    const std::vector<Case> cases{
        {TAmbiente::taProducao, "2022-05-10", "2022-05-10", "0", "(ausente)", "(ausente)"},
        {TAmbiente::taHomologacao, "2022-05-10", "2022-05-10", "0", "2022-05-09", "S"},
        {TAmbiente::taHomologacao, "2022-01-15", "2022-01-15", "0", "(ausente)", "(ausente)"},
        {TAmbiente::taProducao, "2023-01-15", "2023-01-15", "0", "(ausente)", "(ausente)"},
        {TAmbiente::taProducao, "2023-01-16", "2023-01-16", "1", "2023-01-15", "N"},
        {TAmbiente::taProducao, "2024-02-29", "2024-03-01", "0", "2024-02-29", "S"}};
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    for (const Case& c : cases) {
        fixture.insert("FOLACIDENTE", accident(c.accidentDate, {{"A_ATE_DAT", c.attendance},
                                                                {"A_ATE_AFA", c.afastamento}}));
    }
    for (const Case& c : cases) {
        const std::string date = c.accidentDate;
        const std::string shown =
            date.substr(8, 2) + "/" + date.substr(5, 2) + "/" + date.substr(0, 4);
        SCOPED_TRACE(shown + (c.environment == TAmbiente::taProducao ? " produção" : " restrita"));
        fixture.context.environment = c.environment;
        fixture.build("S-2210", "000001", TVersaoeSocial::veS01_03_00, accidentText(shown));
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "ultDiaTrab"), c.ultDiaTrab);
        EXPECT_EQ(elementText(documents[0].signedDocument, "houveAfast"), c.houveAfast);
    }
}

TEST_P(HealthEventsTest, AnAccidentIsNotBuiltUnderTheOlderLayoutsNorWhenTheRowFindsNone) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLACIDENTE", accident("2024-03-05"));
    fixture.insert("FOLACIDENTE", accident("2024-04-05", {{"A_EMP", "002"}}));
    struct Case {
        TVersaoeSocial version;
        const char* text;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {TVersaoeSocial::ve02_05_00, "05/03/2024", {}},
        {TVersaoeSocial::veS01_02_00, "06/03/2024", {"Nenhum evento localizado."}},
        {TVersaoeSocial::veS01_02_00, "05/04/2024", {"Nenhum evento localizado."}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(esocial::versionName(c.version)) + " " + c.text);
        fixture.build("S-2210", "000001", c.version, accidentText(c.text));
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2210.Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages, c.messages);
    }
    fixture.context.consolidationFlag = "S";
    fixture.build("S-2210", "000001", TVersaoeSocial::veS01_02_00, accidentText("05/04/2024"));
    EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2210.Count(), 1u);
}

// The certificate is part of every communication: an accident without its attendance, or
// without what the layout requires of the certificate and the place, is refused by name.
TEST_P(HealthEventsTest, WhatTheCommunicationRequiresAndThePayrollLacksRefusesTheAccident) {
    struct Case {
        PayrollRow changes;
        const char* refusal;  // after "Funcionário 000001, acidente de <day>: "
    };
    const std::vector<Case> cases{
        {{{"A_ATE_DAT", ""}}, "o campo data do atendimento (A_ATE_DAT) não está preenchido."},
        {{{"A_ATE_HOR", ""}}, "o campo hora do atendimento (A_ATE_HOR) não está preenchido."},
        {{{"A_ATE_AFA", ""}}, "o campo afastamento (A_ATE_AFA) não está preenchido."},
        {{{"A_ATE_INT", ""}}, "o campo internação (A_ATE_INT) não está preenchido."},
        {{{"A_MED_ORG", ""}}, "o campo órgão de classe do médico (A_MED_ORG) não está preenchido."},
        {{{"A_ATE_CID", " "}}, "o campo CID (A_ATE_CID) não está preenchido."},
        {{{"A_ATE_CID", "S6"}},
         "o valor \"S6\" de CID (A_ATE_CID) não corresponde a nenhum código do eSocial."},
        {{{"A_LOC", "3"}},
         "o acidente foi em estabelecimento de terceiros (A_LOC 3), e a folha não guarda a "
         "inscrição do contratante."},
        {{{"A_LOC", "2"}},
         "o acidente foi no exterior (A_LOC 2), e a folha não guarda o país nem o código postal "
         "do local."},
        {{{"A_LOC", "7"}},
         "o valor \"7\" de tipo de local do acidente (A_LOC) não corresponde a nenhum código do "
         "eSocial."},
        {{{"A_LOC_CEP", ""}}, "o campo CEP do local do acidente (A_LOC_CEP) não está preenchido."},
    };
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        const std::string shownDay = (day < 10 ? "0" : "") + std::to_string(day);
        ++day;
        fixture.insert("FOLACIDENTE", accident("2024-07-" + shownDay, c.changes));
        fixture.build("S-2210", "000001", TVersaoeSocial::veS01_02_00,
                      accidentText(shownDay + "/07/2024"));
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Funcionário 000001, acidente de " + shownDay +
                                           "/07/2024: " + c.refusal});
    }
}

TEST_P(HealthEventsTest, TheCommunicationFollowsTheKindOfAccidentAndPlace) {
    struct Case {
        const char* name;
        PayrollRow changes;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const std::vector<Case> cases{
        // The CID as the doctor writes it, with its dot.
        {"CID", {{"A_ATE_CID", "S62.0"}}, {{"codCID", "S620"}, {"codCID", "S620"}}},
        // A disease has no hour nor hours worked before it.
        {"doença", {{"A_CLA", "1"}}, {{"tpAcid", "2"}, {"hrAcid", "(ausente)"}}},
        // A public road is no establishment: no identification of the place, which keeps its
        // municipality.
        {"via pública",
         {{"A_LOC", "4"}, {"A_LOC_CEP", ""}},
         {{"ideLocalAcid", "(ausente)"}, {"codMunic", "3550308"}}},
        // A death leaves no leave to take.
        {"óbito",
         {{"A_CAT", "3"}, {"A_OBI", "2024-08-02"}, {"A_ATE_AFA", "0"}},
         {{"indCatObito", "S"}, {"indAfast", "N"}}},
    };
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shownDay = "0" + std::to_string(day++);
        fixture.insert("FOLACIDENTE", accident("2024-08-" + shownDay, c.changes));
        fixture.build("S-2210", "000001", TVersaoeSocial::veS01_03_00,
                      accidentText(shownDay + "/08/2024"));
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        for (const auto& [tag, value] : c.expected) {
            EXPECT_EQ(elementText(documents[0].signedDocument, tag), value) << tag;
        }
    }
}

// The run no longer ends on such a value: the dispatcher refuses the record, naming it.
TEST_P(HealthEventsTest, ACodeThatIsNotANumberRefusesTheAccident) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    const std::vector<PayrollRow> codes{{{"A_GER", "20000A300"}}, {{"A_LOC_CMU", "SAOPAUL"}},
                                        {{"A_PAR", ""}},          {{"A_CAT", "X"}},
                                        {{"A_LES", "LESAO"}},     {{"A_LATE", "D"}}};
    int day = 1;
    for (const PayrollRow& code : codes) {
        SCOPED_TRACE(code[0].first + " \"" + code[0].second + "\"");
        const std::string shownDay = (day < 10 ? "0" : "") + std::to_string(day);
        fixture.insert("FOLACIDENTE", accident("2024-05-" + shownDay, code));
        fixture.build("S-2210", "000001", TVersaoeSocial::veS01_02_00,
                      accidentText(shownDay + "/05/2024"));
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        ASSERT_EQ(fixture.prompt.messages.size(), 1u);
        EXPECT_TRUE(fixture.prompt.messages[0].starts_with("Registro 000001"))
            << fixture.prompt.messages[0];
        // The message names the column, and the value when there is one.
        const std::string shown = code[0].second.empty()
                                      ? "coluna " + code[0].first + ": vazia"
                                      : "coluna " + code[0].first + ": '" + code[0].second + "'";
        EXPECT_NE(fixture.prompt.messages[0].find(shown), std::string::npos)
            << fixture.prompt.messages[0];
        ++day;
    }
}

TEST_P(HealthEventsTest, TheExamOfTheRowsKindAndCollectionDateIsSentInEveryLayoutThatHasIt) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLTOXICOLOGICO", exam("2024-04-02", 1, {{"T_NLAUDO", "PE123456789"}}));
    fixture.insert("FOLTOXICOLOGICO", exam("2024-04-02", 2, {{"T_NLAUDO", "DE000000002"}}));
    fixture.insert("FOLTOXICOLOGICO", exam("2024-05-02", 2, {{"T_NLAUDO", "DE000000003"}}));
    struct Case {
        const char* text;
        const char* codSeqExame;
    };
    const std::vector<Case> cases{{"[P] 02/04/2024", "PE123456789"},
                                  {"[D] 02/04/2024", "DE000000002"},
                                  {"[D] 02/05/2024", "DE000000003"}};
    for (const auto version : test_support::versionsWithSchema(esocial::TTipoEvento::teS2221)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(esocial::versionName(version)) + " " + c.text);
            fixture.build("S-2221", "000001", version, c.text);
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            const std::string& document = documents[0].signedDocument;
            const bool twoLayout = !esocial::isSLayout(version);
            EXPECT_EQ(elementText(document, "cpfTrab"), test_support::representativeWorker(0).cpf);
            EXPECT_EQ(elementText(document, "nisTrab"),
                      twoLayout ? test_support::representativeWorker(0).nis : "(ausente)");
            EXPECT_EQ(elementText(document, "matricula"), "000001");
            EXPECT_EQ(elementText(document, "dtExame"), "2024-04-12");
            EXPECT_EQ(elementText(document, "cnpjLab"), "12345678000195");
            EXPECT_EQ(elementText(document, "codSeqExame"), c.codSeqExame);
            EXPECT_EQ(elementText(document, "nmMed"), "DRA. ANA OLIVEIRA");
            EXPECT_EQ(elementText(document, "nrCRM"), "123456");
            EXPECT_EQ(elementText(document, "ufCRM"), "SP");
        }
    }
}

TEST_P(HealthEventsTest, AnExamIsFoundOnlyByItsKindAndCollectionDate) {
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    fixture.insert("FOLTOXICOLOGICO", exam("2024-04-02", 1));
    for (const char* text : {"[D] 02/04/2024", "[A] 02/04/2024", "[P] 03/04/2024", "02/04/2024"}) {
        SCOPED_TRACE(text);
        fixture.build("S-2221", "000001", TVersaoeSocial::veS01_02_00, text);
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2221.Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
    }
}

TEST_P(HealthEventsTest, ASequenceCodeOrCrmLongerThanTheLayoutIsSentByItsEndWithAnAlert) {
    const std::string sequenceCut =
        "codSeqExame (T_NLAUDO): o valor \"LAB1TX123456789\" tem mais "
        "de 11 caracteres e será enviado como \"TX123456789\".";
    const std::string crmCut =
        "nrCRM (T_CRM): o valor \"SP-1234567890\" tem mais de 8 "
        "caracteres e será enviado como \"34567890\".";
    struct Case {
        const char* sequence;
        const char* crm;
        const char* codSeqExame;
        const char* nrCRM;
        std::string alerts;
    };
    // Zeros cut off the front leave the same number: no alert.
    const std::vector<Case> cases{
        {"LAB1TX123456789", "123456", "TX123456789", "123456", sequenceCut},
        {"0000TX123456789", " 00000012345678 ", "TX123456789", "12345678", ""},
        {" TX123456789 ", "SP-1234567890", "TX123456789", "34567890", crmCut},
        {"LAB1TX123456789", "SP-1234567890", "TX123456789", "34567890",
         sequenceCut + "\r\n" + crmCut}};
    BuilderFixture fixture(GetParam());
    test_support::insertWorker(fixture, "000001");
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + " / " + c.crm);
        const std::string shownDay = "0" + std::to_string(day++);
        fixture.insert("FOLTOXICOLOGICO", exam("2024-06-" + shownDay, 0,
                                               {{"T_NLAUDO", c.sequence}, {"T_CRM", c.crm}}));
        fixture.build("S-2221", "000001", TVersaoeSocial::veS01_03_00,
                      "[A] " + shownDay + "/06/2024");
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        EXPECT_EQ(elementText(documents[0].signedDocument, "codSeqExame"), c.codSeqExame);
        EXPECT_EQ(elementText(documents[0].signedDocument, "nrCRM"), c.nrCRM);
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.S2221[0].TextoAlertas, c.alerts);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, HealthEventsTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
