#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"

using esocial::TTipoEvento;
using esocial::TVersaoeSocial;
using test_support::Backend;
using test_support::BuilderFixture;
using test_support::elementText;
using test_support::PayrollRow;
using test_support::valueText;

namespace {

constexpr TVersaoeSocial layoutS11 = TVersaoeSocial::veS01_01_00;
constexpr TVersaoeSocial layoutS12 = TVersaoeSocial::veS01_02_00;

const std::string worker = "000123";
// The number in court differs from the process number P_NUM: lawsuits are keyed by E_NUM.
const std::string lawsuitNumber = "00012345620235020001";
const std::string processNumber = "0000123";

PayrollRow workerRow(const std::string& company, const std::string& code) {
    return {{"FP_EMP", company},
            {"FP_COD", code},
            {"FP_NOM", "JOSE DA SILVA"},
            {"FP_CIC", "529.982.247-25"},
            {"FP_D13", "1980-04-12"},
            {"FP_D11", "2015-03-02"},
            {"FP_CBO", "724315"},
            {"FP_SAT", "3250.50"},
            {"FP_C11", "2"},
            {"FP_MDE", "02"},
            {"FP_DDE", "2023-05-31"},
            {"FP_CAT", "101"}};
}

PayrollRow lawsuitRow(const std::string& company, const std::string& number,
                      const std::string& code) {
    return {{"P_EMP", company},
            {"P_TIPO", "1"},
            {"P_NUM", processNumber},
            {"P_CODIGO", code},
            {"E_STA", "0"},
            {"E_STA2", "0"},
            {"E_NUM", number},
            {"E_DAT", "2024-02-20"},
            {"E_UF", "SP"},
            {"E_MUN", "3550308"},
            {"E_IDV", " 12 "},
            {"E_VAL", "2021-01"},
            {"E_VAL2", "2023-05"},
            {"E_REPER", "1"},
            {"E_VLR_REM", "12000.00"},
            {"E_VLR_API", "3250.50"},
            {"E_VLR_13API", "270.87"},
            {"E_VLR_IND", "5000.00"},
            {"E_VLR_BFGTS", "5000.00"},
            {"E_PAG_FGTS", "S"},
            {"E_PAG_PER", "2024-03"},
            {"E_PAG_BINSS", "12000.00"},
            {"E_PAG_BDECI", "1000.00"},
            {"E_PAG_IR", "11000.00"},
            {"E_PAG_IR13", "900.00"},
            {"E_PAG_IN_CREC", "113851"},
            {"E_PAG_IN_VREC", "2400.00"},
            {"E_PAG_IR_CREC", "593656"},
            {"E_PAG_IR_VREC", "1650.00"}};
}

PayrollRow dependantRow(const std::string& code, const std::string& sequence,
                        const std::string& kinship, const std::string& cpf,
                        const std::string& incomeTax, const std::string& familyAllowance) {
    return {{"D_EMP", "001"}, {"D_COD", code},      {"D_SEQ", sequence},        {"D_PAR", kinship},
            {"D_CPF", cpf},   {"D_DIR", incomeTax}, {"D_DSF", familyAllowance}, {"D_NOM", "FILHO"}};
}

// The payroll's termination motive "02" with its eSocial motive: the S-1.1 and S-1.2 layouts
// require the termination of the lawsuit's contract.
const PayrollRow dismissalMotive = {{"D_COD", "02"}, {"D_ESOCIAL", "02"}};

PayrollRow with(PayrollRow row, const std::string& column, const std::string& value) {
    for (auto& [name, text] : row) {
        if (name == column) {
            text = value;
            return row;
        }
    }
    row.emplace_back(column, value);
    return row;
}

const esocial::ValueGroup& builtBody(BuilderFixture& fixture, TTipoEvento kind) {
    return fixture.component().Eventos().collectionOf(kind).event(0).body();
}

std::size_t countOf(BuilderFixture& fixture, TTipoEvento kind) {
    return fixture.component().Eventos().collectionOf(kind).Count();
}

std::string versionTrace(TVersaoeSocial version) {
    return std::string(esocial::versionName(version));
}

class LawsuitsTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }

    // A worker of company 001 with a pending lawsuit, the termination motive "02" and one
    // income-tax dependant.
    static void insertLawsuit(BuilderFixture& fixture) {
        fixture.insert("FOLMDEMI", dismissalMotive);
        fixture.insert("FOLFUNCI", workerRow("001", worker));
        fixture.insert("FOLDEPEN", dependantRow(worker, "1", "1", "111.444.777-35", "S", "N"));
        fixture.insert("FOLPROCE", lawsuitRow("001", lawsuitNumber, worker));
    }
};

// ---- S-2500 ----

TEST_P(LawsuitsTest, S2500OfAPendingLawsuitByItsNumberInCourtInEveryLayoutWithIt) {
    BuilderFixture fixture(GetParam());
    insertLawsuit(fixture);
    const auto versions = test_support::versionsWithSchema(TTipoEvento::teS2500);
    ASSERT_EQ(versions,
              (std::vector<TVersaoeSocial>{layoutS11, layoutS12, TVersaoeSocial::veS01_03_00}));
    for (const TVersaoeSocial version : versions) {
        SCOPED_TRACE(versionTrace(version));
        fixture.build("S-2500", lawsuitNumber, version);
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        const auto at = [&](std::string_view element) { return elementText(document, element); };
        EXPECT_EQ(at("origem"), "1");
        EXPECT_EQ(at("nrProcTrab"), lawsuitNumber);
        EXPECT_EQ(at("dtSent"), "2024-02-20");
        EXPECT_EQ(at("ufVara"), "SP");
        EXPECT_EQ(at("codMunic"), "3550308");
        EXPECT_EQ(at("idVara"), "12");
        EXPECT_EQ(at("cpfTrab"), "52998224725");
        EXPECT_EQ(at("nmTrab"), "JOSE DA SILVA");
        EXPECT_EQ(at("dtNascto"), "1980-04-12");
        // The first layout takes the original admission only for a changed one.
        EXPECT_EQ(at("dtAdmOrig"), version == layoutS11 ? "(ausente)" : "2015-03-02");
        EXPECT_EQ(at("indContr"), "S");
        EXPECT_EQ(at("indMotDeslig"), "N");
        EXPECT_EQ(at("matricula"), worker);
        // The contract is the employer's own registered worker's: no details, no dependants.
        EXPECT_EQ(at("infoCompl"), "(ausente)");
        EXPECT_EQ(at("dependente"), "(ausente)");
        EXPECT_EQ(at("compIni"), "2021-01");
        EXPECT_EQ(at("compFim"), "2023-05");
        EXPECT_EQ(at("perRef"), "2023-05");
        EXPECT_EQ(at("vrBcCpMensal"), "12000.00");
        EXPECT_EQ(at("vrBcCp13"), "1000.00");
        EXPECT_EQ(at("grauExp"), "1");
        // No decision on the salary-bonus indemnity is kept.
        EXPECT_EQ(at("indenAbono"), "(ausente)");
        EXPECT_EQ(at("abono"), "(ausente)");
        if (version == layoutS11) {
            EXPECT_EQ(at("repercProc"), "2");
            EXPECT_EQ(at("vrRemun"), "12000.00");
            EXPECT_EQ(at("vr13API"), "270.87");
            EXPECT_EQ(at("vrBaseIndenFGTS"), "5000.00");
            EXPECT_EQ(at("pagDiretoResc"), "S");
            // Pay and indemnified notice; the notice's share of the 13th salary.
            EXPECT_EQ(at("vrBcFgts"), "15250.50");
            EXPECT_EQ(at("vrBcFgts13"), "270.87");
        } else {
            EXPECT_EQ(at("indReperc"), "1");
            EXPECT_EQ(at("vrRemun"), "(ausente)");
            EXPECT_EQ(at("vrBcFGTSProcTrab"), "15521.37");
        }
    }
}

TEST_P(LawsuitsTest, NoLawsuitEventsBeforeTheirFirstLayoutAndNoMessage) {
    BuilderFixture fixture(GetParam());
    insertLawsuit(fixture);
    for (const char* event : {"S-2500", "S-2501"}) {
        for (const TVersaoeSocial version :
             {TVersaoeSocial::veS01_00_00, TVersaoeSocial::ve02_05_00}) {
            SCOPED_TRACE(std::string(event) + " " + versionTrace(version));
            fixture.build(event, lawsuitNumber, version);
            EXPECT_TRUE(fixture.prompt.messages.empty());
            EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        }
    }
}

// The lawsuit's contract is the worker's own, which the employer registered: the layouts take
// its details and the worker's dependants only for a contract the employer never registered.
TEST_P(LawsuitsTest, S2500OfARegisteredContractCarriesNeitherItsDetailsNorItsDependants) {
    BuilderFixture fixture(GetParam());
    insertLawsuit(fixture);
    fixture.insert("FOLDEPEN", dependantRow(worker, "2", "0", "22233344405", "S", "S"));
    for (const TVersaoeSocial version : test_support::versionsWithSchema(TTipoEvento::teS2500)) {
        SCOPED_TRACE(versionTrace(version));
        fixture.build("S-2500", lawsuitNumber, version);
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS2500), 1u)
            << testing::PrintToString(fixture.prompt.messages);
        const auto& ideTrab = *builtBody(fixture, TTipoEvento::teS2500).findGroup("ideTrab");
        EXPECT_TRUE(ideTrab.items("dependente").empty());
        EXPECT_EQ(valueText(ideTrab.value("infoContr/indContr")), "S");
        EXPECT_EQ(ideTrab.findGroup("infoContr/infoCompl"), nullptr);
        const auto documents = fixture.prepare();
        EXPECT_TRUE(documents.front().valid) << documents.front().message;
    }
}

TEST_P(LawsuitsTest, S2500CodesAndBasesFromThePayrollColumns) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* table;
        const char* column;
        const char* value;
        TVersaoeSocial version;
        std::string path;
        const char* expected;
    };
    const std::string infoVlr = "ideTrab/infoContr/ideEstab/infoVlr/";
    const std::string exposure = infoVlr + "idePeriodo/baseCalculo/infoAgNocivo/grauExp";
    const Case cases[] = {
        {"FOLPROCE", "E_REPER", "0", layoutS11, infoVlr + "repercProc", "1"},
        {"FOLPROCE", "E_REPER", "1", layoutS11, infoVlr + "repercProc", "2"},
        {"FOLPROCE", "E_PAG_FGTS", "N", layoutS11, infoVlr + "pagDiretoResc", "N"},
        {"FOLPROCE", "E_PAG_FGTS", "s", layoutS11, infoVlr + "pagDiretoResc", "N"},
        {"FOLPROCE", "E_PAG_FGTS", "", layoutS11, infoVlr + "pagDiretoResc", "N"},
        // Without the fine's base, the fine was not settled: nothing on how it was paid.
        {"FOLPROCE", "E_VLR_BFGTS", "", layoutS11, infoVlr + "pagDiretoResc", "(vazio)"},
        {"FOLPROCE", "E_VLR_BFGTS", "", layoutS11, infoVlr + "vrBaseIndenFGTS", "(vazio)"},
        {"FOLPROCE", "E_VLR_BFGTS", "0.00", layoutS11, infoVlr + "vrBaseIndenFGTS", "0.00"},
        // The period carries the whole month; no salary-bonus indemnity is kept.
        {"FOLPROCE", "E_VAL2", "2022-11", layoutS12, infoVlr + "idePeriodo/perRef", "2022-11"},
        {"FOLPROCE", "E_VAL2", "2022-11", layoutS12, infoVlr + "abono/anoBase", "(vazio)"},
        // The exposure to harmful agents goes for the categories that pay for it.
        {"FOLFUNCI", "FP_CAT", "101", layoutS12, exposure, "1"},
        {"FOLFUNCI", "FP_CAT", "738", layoutS12, exposure, "1"},
        {"FOLFUNCI", "FP_CAT", "701", layoutS12, exposure, "(vazio)"},
        {"FOLPROCE", "E_PAG_BINSS", "", layoutS12, infoVlr + "idePeriodo/baseCalculo/vrBcCpMensal",
         "0.00"},
    };
    int index = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.column) + "=" + row.value);
        const std::string code = std::to_string(200000 + index);
        const std::string number = std::to_string(10000000000000000000ull + index++);
        const bool ofWorker = std::string(row.table) == "FOLFUNCI";
        const PayrollRow person = workerRow("001", code);
        const PayrollRow lawsuit = lawsuitRow("001", number, code);
        fixture.insert("FOLFUNCI", ofWorker ? with(person, row.column, row.value) : person);
        fixture.insert("FOLPROCE", ofWorker ? lawsuit : with(lawsuit, row.column, row.value));
        fixture.build("S-2500", number, row.version);
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS2500), 1u)
            << testing::PrintToString(fixture.prompt.messages);
        EXPECT_EQ(valueText(builtBody(fixture, TTipoEvento::teS2500).value(row.path)),
                  row.expected);
    }
}

// ---- S-2501 ----

TEST_P(LawsuitsTest, S2501OfAPendingLawsuitByItsNumberInCourtInEveryLayoutWithIt) {
    BuilderFixture fixture(GetParam());
    insertLawsuit(fixture);
    for (const TVersaoeSocial version : test_support::versionsWithSchema(TTipoEvento::teS2501)) {
        SCOPED_TRACE(versionTrace(version));
        fixture.build("S-2501", lawsuitNumber, version);
        ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_TRUE(documents[0].valid) << documents[0].message;
        const std::string& document = documents[0].signedDocument;
        EXPECT_EQ(elementText(document, "nrProcTrab"), lawsuitNumber);
        EXPECT_EQ(elementText(document, "perApurPgto"), "2024-03");
        // The S-1.x layouts carry these values as attributes.
        for (const char* attribute :
             {"cpfTrab=\"52998224725\"", "perRef=\"2023-05\"", "vrBcCpMensal=\"12000.00\"",
              "vrBcCp13=\"1000.00\"", "tpCR=\"113851\" vrCR=\"2400.00\"",
              "tpCR=\"593656\" vrCR=\"1650.00\""}) {
            EXPECT_NE(document.find(attribute), std::string::npos) << attribute;
        }
        // The income-tax bases: with the period in the first layout, with the income tax
        // withheld in the later ones.
        EXPECT_EQ(document.find("vrRendIRRF=\"11000.00\"") != std::string::npos,
                  version == layoutS11);
        EXPECT_EQ(document.find("<infoIR vrRendTrib=\"11000.00\" vrRendTrib13=\"900.00\"") !=
                      std::string::npos,
                  version != layoutS11);
    }
}

TEST_P(LawsuitsTest, S2501TaxItemsOnlyWithACodeAndAValueAboveZero) {
    BuilderFixture fixture(GetParam());
    struct Case {
        const char* contributionCode;
        const char* contributionValue;
        const char* incomeTaxCode;
        const char* incomeTaxValue;
        std::size_t contributions;
        std::size_t incomeTaxes;
    };
    const Case cases[] = {
        {"113851", "2400.00", "593656", "1650.00", 1, 1},
        {"113851", "0.00", "593656", "", 0, 0},
        {"  ", "2400.00", "", "1650.00", 0, 0},
        {"113851", "-1.00", "593656", "0.01", 0, 1},
    };
    int index = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(index);
        const std::string code = std::to_string(300000 + index);
        const std::string number = std::to_string(10000000000000000000ull + index++);
        fixture.insert("FOLFUNCI", workerRow("001", code));
        PayrollRow lawsuit = lawsuitRow("001", number, code);
        lawsuit = with(lawsuit, "E_PAG_IN_CREC", row.contributionCode);
        lawsuit = with(lawsuit, "E_PAG_IN_VREC", row.contributionValue);
        lawsuit = with(lawsuit, "E_PAG_IR_CREC", row.incomeTaxCode);
        lawsuit = with(lawsuit, "E_PAG_IR_VREC", row.incomeTaxValue);
        fixture.insert("FOLPROCE", lawsuit);
        fixture.build("S-2501", number, layoutS12);
        ASSERT_EQ(countOf(fixture, TTipoEvento::teS2501), 1u);
        const auto& body = builtBody(fixture, TTipoEvento::teS2501);
        EXPECT_EQ(body.items("ideTrab/calcTrib/infoCRContrib").size(), row.contributions);
        EXPECT_EQ(body.items("ideTrab/infoCRIRRF").size(), row.incomeTaxes);
        // Without the income tax withheld its bases have no place.
        EXPECT_EQ(body.items("ideTrab/infoCRIRRF/infoIR").size(), row.incomeTaxes);
    }
    // Accumulated income (RRA) does not tell the 13th salary apart.
    fixture.insert("FOLFUNCI", workerRow("001", "309999"));
    const std::string accumulated = "19999999999999999999";
    fixture.insert("FOLPROCE",
                   with(lawsuitRow("001", accumulated, "309999"), "E_PAG_IR_CREC", "188951"));
    fixture.build("S-2501", accumulated, layoutS12);
    ASSERT_EQ(countOf(fixture, TTipoEvento::teS2501), 1u);
    const auto& income = builtBody(fixture, TTipoEvento::teS2501).items("ideTrab/infoCRIRRF");
    ASSERT_EQ(income.size(), 1u);
    EXPECT_EQ(valueText(income[0].value("infoIR/vrRendTrib")), "11000.00");
    EXPECT_EQ(valueText(income[0].value("infoIR/vrRendTrib13")), "(vazio)");
}

// ---- both ----

TEST_P(LawsuitsTest, PendingLawsuitOfTheCompanyFoundByItsNumberInCourt) {
    BuilderFixture fixture(GetParam());
    insertLawsuit(fixture);
    const std::string onlyTaxesPending = "00000000000000000002";
    const std::string otherCompany = "00000000000000000003";
    const std::string notALawsuit = "00000000000000000004";
    const std::string workerOfOtherCompany = "00000000000000000005";
    fixture.insert("FOLPROCE", with(lawsuitRow("001", onlyTaxesPending, worker), "E_STA", "1"));
    fixture.insert("FOLFUNCI", workerRow("002", "000777"));
    fixture.insert("FOLPROCE", lawsuitRow("002", otherCompany, "000777"));
    fixture.insert("FOLPROCE", with(lawsuitRow("001", notALawsuit, worker), "P_TIPO", "2"));
    fixture.insert("FOLPROCE", lawsuitRow("001", workerOfOtherCompany, "000777"));
    struct Case {
        const char* event;
        std::string key;
        bool found;
    };
    const Case cases[] = {
        {"S-2500", lawsuitNumber, true},
        {"S-2501", lawsuitNumber, true},
        // The process number of the S-1070 table is not the key of a lawsuit.
        {"S-2500", processNumber, false},
        {"S-2501", processNumber, false},
        {"S-2500", onlyTaxesPending, false},
        {"S-2501", onlyTaxesPending, true},
        {"S-2500", otherCompany, false},
        {"S-2501", notALawsuit, false},
        {"S-2500", workerOfOtherCompany, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.event) + " " + row.key);
        fixture.build(row.event, row.key, layoutS12);
        if (row.found) {
            EXPECT_TRUE(fixture.prompt.messages.empty());
            EXPECT_EQ(fixture.component().Eventos().Count(), 1u);
        } else {
            EXPECT_EQ(fixture.prompt.messages,
                      std::vector<std::string>{"Nenhuma Processo encontrado."});
            EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        }
    }
}

// A lawsuit of two claimants has a row for each; the pending lists give the claimant's worker
// code as the record's text, and the events are that claimant's.
TEST_P(LawsuitsTest, ALawsuitOfSeveralClaimantsBuildsTheClaimantOfTheRecordsText) {
    BuilderFixture fixture(GetParam());
    const std::string otherClaimant = "000200";
    fixture.insert("FOLMDEMI", dismissalMotive);
    fixture.insert("FOLFUNCI", with(workerRow("001", otherClaimant), "FP_CIC", "111.444.777-35"));
    fixture.insert("FOLFUNCI", workerRow("001", worker));
    fixture.insert("FOLPROCE", lawsuitRow("001", lawsuitNumber, otherClaimant));
    fixture.insert("FOLPROCE", lawsuitRow("001", lawsuitNumber, worker));
    struct Case {
        std::string text;
        const char* cpfTrab;  // empty: none found
    };
    const std::vector<Case> cases{
        {worker, "52998224725"},
        {otherClaimant, "11144477735"},
        // Without a text, the first claimant by code.
        {"", "52998224725"},
        {"000999", ""},
    };
    for (const auto& [event, kind] :
         {std::pair{"S-2500", TTipoEvento::teS2500}, {"S-2501", TTipoEvento::teS2501}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(event) + " [" + c.text + "]");
            fixture.build(event, lawsuitNumber, layoutS12, c.text);
            if (std::string(c.cpfTrab).empty()) {
                EXPECT_EQ(fixture.prompt.messages,
                          std::vector<std::string>{"Nenhuma Processo encontrado."});
                EXPECT_EQ(countOf(fixture, kind), 0u);
                continue;
            }
            ASSERT_TRUE(fixture.prompt.messages.empty()) << fixture.prompt.messages.front();
            ASSERT_EQ(countOf(fixture, kind), 1u);
            EXPECT_EQ(valueText(builtBody(fixture, kind).value("ideTrab/cpfTrab")), c.cpfTrab);
        }
    }
}

TEST_P(LawsuitsTest, ValuesThatCannotBeSentRefuseTheLawsuitNamingRecordAndField) {
    BuilderFixture fixture(GetParam());
    fixture.insert("FOLMDEMI", dismissalMotive);
    struct Case {
        const char* event;
        TVersaoeSocial version;
        const char* table;
        const char* column;
        const char* value;
        const char* refusal;  // after "<record>: "; null when the value is not sent and passes
    };
    const Case cases[] = {
        {"S-2500", layoutS12, "FOLFUNCI", "FP_CIC", "529.982.247",
         "Funcionário #: o CPF (FP_CIC) \"529.982.247\" não tem 11 dígitos."},
        {"S-2501", layoutS12, "FOLFUNCI", "FP_CIC", "",
         "Funcionário #: o CPF (FP_CIC) \"\" não tem 11 dígitos."},
        // The contract's details and the dependants are not sent, so not read either.
        {"S-2500", layoutS12, "FOLFUNCI", "FP_C11", "3", nullptr},
        {"S-2500", layoutS11, "FOLPROCE", "E_REPER", "2",
         "Processo trabalhista #: o valor \"2\" de repercussão do processo (E_REPER) não "
         "corresponde a nenhum código do eSocial."},
        {"S-2500", layoutS12, "FOLPROCE", "E_REPER", "2", nullptr},
        {"S-2500", layoutS11, "FOLDEPEN", "D_CPF", "111.444.777", nullptr},
        {"S-2500", layoutS11, "FOLDEPEN", "D_PAR", "-1", nullptr},
        // What the layout requires and the lawsuit lacks is named, never sent as a code.
        {"S-2500", layoutS12, "FOLPROCE", "E_MUN", " ",
         "Processo trabalhista #: o campo município da vara (E_MUN) não está preenchido."},
        {"S-2500", layoutS12, "FOLPROCE", "E_IDV", "X",
         "Processo trabalhista #: o valor \"X\" de identificação da vara (E_IDV) não corresponde "
         "a nenhum código do eSocial."},
        {"S-2500", layoutS12, "FOLPROCE", "E_DAT", "",
         "Processo trabalhista #: o campo data da sentença (E_DAT) não está preenchido."},
        {"S-2500", layoutS11, "FOLPROCE", "E_REPER", "",
         "Processo trabalhista #: o campo repercussão do processo (E_REPER) não está "
         "preenchido."},
        {"S-2500", layoutS12, "FOLDEPEN", "D_CPF", "111.444.777", nullptr},
        {"S-2501", layoutS12, "FOLPROCE", "E_PAG_IN_CREC", "11385A",
         "Processo trabalhista #: o valor \"11385A\" de código de receita (E_PAG_IN_CREC) não "
         "corresponde a nenhum código do eSocial."},
        // Masked or not, the same CPF.
        {"S-2500", layoutS12, "FOLFUNCI", "FP_CIC", "52998224725", nullptr},
        {"S-2501", layoutS12, "FOLFUNCI", "FP_CIC", "529982247-25", nullptr},
    };
    int index = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.event) + " " + row.column + "=" + row.value);
        const std::string code = std::to_string(400000 + index);
        const std::string number = std::to_string(10000000000000000000ull + index++);
        const std::string table = row.table;
        const auto changed = [&](const PayrollRow& rowOfTable, const char* ofTable) {
            return table == ofTable ? with(rowOfTable, row.column, row.value) : rowOfTable;
        };
        fixture.insert("FOLFUNCI", changed(workerRow("001", code), "FOLFUNCI"));
        fixture.insert("FOLPROCE", changed(lawsuitRow("001", number, code), "FOLPROCE"));
        fixture.insert("FOLDEPEN", changed(dependantRow(code, "1", "0", "111.444.777-35", "S", "S"),
                                           "FOLDEPEN"));
        fixture.build(row.event, number, row.version);
        if (!row.refusal) {
            EXPECT_TRUE(fixture.prompt.messages.empty())
                << testing::PrintToString(fixture.prompt.messages);
            ASSERT_EQ(fixture.component().Eventos().Count(), 1u);
            const auto documents = fixture.prepare();
            EXPECT_TRUE(documents.front().valid) << documents.front().message;
            EXPECT_EQ(elementText(documents.front().signedDocument, "nrProcTrab"), number);
            continue;
        }
        std::string refusal = row.refusal;
        const bool namesLawsuit = refusal.starts_with("Processo");
        refusal.replace(refusal.find('#'), 1, namesLawsuit ? number : code);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{refusal});
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LawsuitsTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
