/*
 * Tests the path of S-2240 documents from XML files to the role tables. Files are written to a
 * folder of the test, choose() and assemble() turn them into grid rows, and import() stores those
 * rows under the role of each worker found in the payroll. The code tests check the text
 * conversions alone, the reading tests stop at the grid and need no database, and the import tests
 * run on each backend and read the tables back. Expected values follow from the event builders, so
 * the grid and table expectations have to change together.
 */
#include "screens/s2240_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "payroll/records.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"
#include "support/s2240_documents.h"

namespace fs = std::filesystem;
using screens::S2240Import;
using test_support::Backend;
using Row = S2240Import::Row;

namespace {

// CPFs as the documents carry them, digits only. The payroll may hold the same number with
// punctuation.
constexpr const char* welderCpf = "11144477735";
constexpr const char* painterCpf = "22255588846";
constexpr const char* doctorCpf = "33366699957";

// Files of the test in a folder of their own.
class DocumentFolder {
  public:
    // The folder is named after the running test, so an object of this class can be created only
    // while a test is current, as a fixture member is. Anything left by an interrupted run is
    // removed first. The name of a parameterised test contains a slash, which makes the path two
    // levels deep and is why create_directories is used.
    DocumentFolder()
        : folder_(fs::temp_directory_path() /
                  ("s2240-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~DocumentFolder() { fs::remove_all(folder_); }

    // Binary mode keeps the bytes as given, which the Latin-1 document and the line numbers in
    // messages depend on. The temporary stream closes at the end of its statement, so the file is
    // complete when the path is returned. Writing a name again replaces the file.
    std::string write(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

  private:
    fs::path folder_;
};

// Two agents, noise before chemical, with the responsible's class body given as 4, which the grid
// shows as 1.
std::string welderEvent() {
    return test_support::s2240Event(welderCpf, "000123",
                                    test_support::noiseAgent() + test_support::chemicalAgent(),
                                    test_support::responsible(doctorCpf, "4", "CRM12345"));
}

// The painter's class body is 9, shown as 2, and this is the event that also carries a description
// of the body, which ends up in RES_DES.
std::string painterEvent(const std::string& agents = test_support::noAgent()) {
    return test_support::s2240Event(
        painterCpf, "000456", agents,
        test_support::responsible(doctorCpf, "9", "REG778", "CONSELHO DE HIGIENE"));
}

// A row of the details grid by column heading; the other cells are empty.
Row gridRow(const std::map<S2240Import::Column, std::string>& cells) {
    // Rows are compared whole, so a cell that is filled but not listed in the expectation fails
    // the test just as a missing one does.
    Row row(S2240Import::columnCount);
    for (const auto& [column, text] : cells) row[column] = text;
    return row;
}

// The display codes of the grid and what the role tables keep of them.
TEST(S2240ImportCodes, DocumentValuesAreShownAndStoredByTheirTables) {
    // Each case carries its own conversion function, so one loop covers four of them. A value
    // outside the table gives an empty text, as "3" does for TIPO. The class body is renumbered
    // rather than named: 1, 4 and 9 become 0, 1 and 2.
    struct Case {
        const char* column;
        const char* documentValue;
        std::string (*label)(std::string_view);
        const char* shown;
    };
    const Case shownCases[] = {
        {"TIPO", "1", screens::evaluationLabel, "Quantitativo"},
        {"TIPO", "2", screens::evaluationLabel, "Qualitativo"},
        {"TIPO", "3", screens::evaluationLabel, ""},
        {"EPC UTILIZA", "0", screens::protectionUseLabel, "Não se aplica"},
        {"EPC UTILIZA", "1", screens::protectionUseLabel, "Não Implementa"},
        {"EPC UTILIZA", "2", screens::protectionUseLabel, "Implementa"},
        {"EPI EFIC", "S", screens::answerLabel, "Sim"},
        {"EPI EFIC", "N", screens::answerLabel, "Não"},
        {"RESP ORGAO", "1", screens::classBodyLabel, "0"},
        {"RESP ORGAO", "4", screens::classBodyLabel, "1"},
        {"RESP ORGAO", "9", screens::classBodyLabel, "2"},
    };
    for (const Case& item : shownCases) {
        EXPECT_EQ(item.label(item.documentValue), item.shown)
            << item.column << " " << item.documentValue;
    }

    // Each text goes through all three functions, including those it does not belong to, which
    // fixes the defaults: a text that a function does not know gives 0, 0 or "S". "Sim" therefore
    // has evaluation 0, and an empty cell is stored as "S". Only "Não" gives "N".
    struct Stored {
        const char* shown;
        int evaluation;
        int protectionUse;
        const char* answer;
    };
    const Stored storedCases[] = {
        {"Quantitativo", 0, 0, "S"},  {"Qualitativo", 1, 0, "S"},
        {"Não se aplica", 0, 0, "S"}, {"Não Implementa", 0, 1, "S"},
        {"Implementa", 0, 2, "S"},    {"Sim", 0, 0, "S"},
        {"Não", 0, 0, "N"},           {"", 0, 0, "S"},
    };
    for (const Stored& item : storedCases) {
        EXPECT_EQ(screens::evaluationCode(item.shown), item.evaluation) << item.shown;
        EXPECT_EQ(screens::protectionUseCode(item.shown), item.protectionUse) << item.shown;
        EXPECT_EQ(screens::answerCode(item.shown), item.answer) << item.shown;
    }
}

// Reading files into the grid: no database is needed.
class S2240ImportReading : public testing::Test {
  protected:
    S2240ImportReading() {
        test_support::configureForVersion(component_, esocial::TVersaoeSocial::veS01_02_00);
    }

    // The order matters: the paths are chosen first and then assembled into rows. The component
    // and the prompt are fixture members, so they outlive the import that is returned.
    S2240Import assembled(const std::vector<std::string>& paths) {
        S2240Import import(component_, prompt_);
        import.choose(paths);
        import.assemble();
        return import;
    }

    esocial::TeSocialComponent component_{"/nonexistent-program-folder"};
    test_support::RecordingPrompt prompt_;
    DocumentFolder folder_;
};

// Noise has two pieces of equipment and fills two rows; the chemical agent has none and fills one.
// Worker and responsible appear only on the first row of the worker. The answers from MedProt to
// Higiene stand on the last row of their agent, so for noise they are beside 67890 and not beside
// 12345.
TEST_F(S2240ImportReading, AWorkerTakesARowPerAgentAndPerFurtherEquipment) {
    const std::string path =
        folder_.write("soldador.xml", test_support::s2240Document(welderEvent(), "es"));

    const S2240Import import = assembled({path});

    using C = S2240Import;
    const std::vector<Row> expected{
        gridRow({{C::Cpf, welderCpf},
                 {C::Reg, "000123"},
                 {C::Inicio, "01/03/2024"},
                 {C::Setor, "Caldeiraria e Fundição"},
                 {C::Atividade, "Solda e corte de chapas"},
                 {C::AgNocivo, "02.01.001"},
                 {C::Tipo, "Quantitativo"},
                 {C::Conc, "85.5"},
                 {C::Intensidade, "0"},
                 {C::UnidMed, "1"},
                 {C::TecMed, "NHO 01"},
                 {C::EpcUtiliza, "Implementa"},
                 {C::EpcEfic, "Sim"},
                 {C::EpiUtiliza, "Implementa"},
                 {C::EpiEfic, "Não"},
                 {C::EpiDocAval, "12345"},
                 {C::RespCpf, doctorCpf},
                 {C::RespOrgao, "1"},
                 {C::RespNum, "CRM12345"},
                 {C::RespUf, "SP"}}),
        gridRow({{C::EpiDocAval, "67890"},
                 {C::MedProt, "Sim"},
                 {C::CondFunc, "Não"},
                 {C::UsuInint, "Sim"},
                 {C::PrazoVal, "Não"},
                 {C::Periodic, "Sim"},
                 {C::Higiene, "Não"}}),
        gridRow({{C::AgNocivo, "01.18.001"},
                 {C::DescricaoAgNocivo, "Benzeno e seus compostos tóxicos"},
                 {C::Tipo, "Qualitativo"},
                 {C::Conc, "1.25"},
                 {C::Intensidade, "2.5"},
                 {C::UnidMed, "3"},
                 {C::TecMed, "NHO 07"},
                 {C::EpcUtiliza, "Não Implementa"},
                 {C::EpiUtiliza, "Não se aplica"},
                 {C::MedProt, "Não"},
                 {C::CondFunc, "Não"},
                 {C::UsuInint, "Não"},
                 {C::PrazoVal, "Não"},
                 {C::Periodic, "Não"},
                 {C::Higiene, "Não"}}),
    };
    EXPECT_EQ(import.rows(), expected);
    EXPECT_EQ(import.files().front().status, "Ok");
    // The closing message alone means that no file was refused.
    EXPECT_EQ(prompt_.messages, std::vector<std::string>{"Fim do Carregamento"});
    EXPECT_TRUE(import.canImport());
}

// The welder fills three rows and the other two workers one each. Only a worker's first row has a
// CPF, so counting filled CPF cells counts workers and skips the rows for further agents and
// equipment.
TEST_F(S2240ImportReading, ABatchOfThreeEventsGivesThreeWorkers) {
    const std::string path = folder_.write(
        "lote.xml",
        test_support::s2240Batch(
            {welderEvent(), painterEvent(),
             test_support::s2240Event("44477711183", "000789", test_support::noAgent(),
                                      test_support::responsible(doctorCpf, "1", "9"))}));

    const S2240Import import = assembled({path});

    std::vector<std::string> workers;
    for (const Row& row : import.rows()) {
        if (!row[S2240Import::Cpf].empty()) workers.push_back(row[S2240Import::Reg]);
    }
    EXPECT_EQ(workers, (std::vector<std::string>{"000123", "000456", "000789"}));
    // "No harmful agent" is listed by its code only.
    EXPECT_EQ(import.rows().back(), gridRow({{S2240Import::Cpf, "44477711183"},
                                             {S2240Import::Reg, "000789"},
                                             {S2240Import::Inicio, "01/03/2024"},
                                             {S2240Import::Setor, "Caldeiraria e Fundição"},
                                             {S2240Import::Atividade, "Solda e corte de chapas"},
                                             {S2240Import::AgNocivo, "09.01.001"},
                                             {S2240Import::RespCpf, doctorCpf},
                                             {S2240Import::RespOrgao, "0"},
                                             {S2240Import::RespNum, "9"},
                                             {S2240Import::RespUf, "SP"}}));
}

// The expected texts are the same as for the first document above, so the accented letters must
// survive the conversion. Row 2 is the chemical agent, after the two rows of noise.
TEST_F(S2240ImportReading, ALatin1DocumentIsReadInTheEncodingItDeclares) {
    const std::string path = folder_.write(
        "latin1.xml", test_support::latin1Document(test_support::s2240Document(welderEvent())));

    const S2240Import import = assembled({path});

    // Rows are indexed below, so an empty grid stops the test here and prints the prompt messages,
    // which tell why the file was refused.
    ASSERT_FALSE(import.rows().empty()) << testing::PrintToString(prompt_.messages);
    EXPECT_EQ(import.rows()[0][S2240Import::Setor], "Caldeiraria e Fundição");
    EXPECT_EQ(import.rows()[2][S2240Import::DescricaoAgNocivo], "Benzeno e seus compostos tóxicos");
}

// Each bad file is loaded together with a good one, to show that a refusal does not stop the rest.
// In the mixed batch the welder's event is valid, yet the first row must be the painter's: one
// foreign event leaves out the whole file.
TEST_F(S2240ImportReading, AFileThatCannotBeReadIsNamedWithItsLineAndLeftOut) {
    const std::string good = test_support::s2240Document(painterEvent());
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    };
    const Case cases[] = {
        {"malformado.xml", good.substr(0, good.find("</infoExpRisco>")), "Linha 13: "},
        {"admissao.xml",
         "<?xml version=\"1.0\"?>\n<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/"
         "evtAdmissao/v_S_01_02_00\">\n  <evtAdmissao Id=\"ID1\"/>\n</eSocial>\n",
         "Linha 3: o evento evtAdmissao não é um S-2240"},
        {"lote-misto.xml",
         test_support::s2240Batch(
             {welderEvent(), "<evtToxic Id=\"ID1123456780000002024030514070900999\"/>\n"}),
         "Linha 37: o evento evtToxic não é um S-2240"},
        {"entidade.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE eSocial [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<eSocial>&x;</eSocial>\n",
         "DOCTYPE"},
        {"estranho.xml", "<?xml version=\"1.0\"?>\n<folha/>\n", "Linha 2: "},
        {"elemento-a-mais.xml",
         std::string(good).insert(good.find("<infoExpRisco>"), "<campoNovo>1</campoNovo>"),
         "Linha 3: "},
    };
    for (const Case& item : cases) {
        const std::string bad = folder_.write(item.name, item.content);
        const std::string ok = folder_.write("bom.xml", good);
        // The prompt is shared by all cases, so without clearing it the messages of earlier cases
        // would be counted too.
        prompt_.messages.clear();

        const S2240Import import = assembled({bad, ok});

        // A refused file keeps the status "..." and only a file that was read reaches "Ok".
        EXPECT_EQ(import.files()[0].status, "...") << item.name;
        EXPECT_EQ(import.files()[1].status, "Ok") << item.name;
        // One message for the refused file and one for the end of loading. The count is asserted
        // because the first message is indexed next.
        ASSERT_EQ(prompt_.messages.size(), 2u) << item.name;
        EXPECT_TRUE(prompt_.messages[0].starts_with("Arquivo " + bad + ": "))
            << prompt_.messages[0];
        EXPECT_NE(prompt_.messages[0].find(item.says), std::string::npos) << prompt_.messages[0];
        // The file left out adds no row; the good file is there whole.
        ASSERT_FALSE(import.rows().empty()) << item.name;
        EXPECT_EQ(import.rows()[0][S2240Import::Cpf], painterCpf) << item.name;
    }
}

// The import into the role tables, on every database.
class S2240ImportTest : public testing::TestWithParam<Backend> {
  protected:
    // The rows inserted here are what the import looks up: a CPF leads to a FOLFUNCI row, and its
    // FP_FUN gives the role under which agents, equipment and responsibles are stored. The
    // welder's rows are therefore expected under 010 and the painter's under 020.
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture_ = std::make_unique<test_support::BuilderFixture>(GetParam());
        test_support::configureForVersion(fixture_->component(),
                                          esocial::TVersaoeSocial::veS01_02_00);
        fixture_->insert("FOLCONDI", {{"C_CO", "01"}, {"C_DE", "ATIVO"}});
        // Naming std::pair on the first element gives the list its element type, and the second
        // element is built to match.
        for (const auto& [role, name] : {std::pair{"010", "SOLDADOR"}, {"020", "PINTOR"}}) {
            fixture_->insert("FOLFUNCA", {{"F_CO", role}, {"F_DE", name}});
        }
        // The welder's CPF kept masked, the painter's as digits.
        insertWorker("000123", "111.444.777-35", "010");
        insertWorker("000456", painterCpf, "020");
    }

    void insertWorker(const std::string& code, const std::string& cpf, const std::string& role) {
        fixture_->insert("FOLFUNCI", {{"FP_EMP", "001"},
                                      {"FP_COD", code},
                                      {"FP_CIC", cpf},
                                      {"FP_FUN", role},
                                      {"FP_CON", "01"}});
    }

    // Loading writes to the same prompt as importing, so a test that compares the complete list of
    // import messages clears the prompt after this call.
    S2240Import assembled(const std::vector<std::string>& paths) {
        S2240Import import(fixture_->component(), fixture_->prompt);
        import.choose(paths);
        import.assemble();
        return import;
    }

    // Cells are read as text by column name, so one set of expected strings serves each backend.
    // The rows keep the order of the query, which is why the callers sort by key columns; without
    // ORDER BY the order would not be fixed.
    std::vector<std::vector<std::string>> select(const std::string& sql,
                                                 const std::vector<std::string>& columns) {
        std::vector<std::vector<std::string>> rows;
        for (const payroll::Record& record : payroll::Query(fixture_->session(), sql).records()) {
            auto& row = rows.emplace_back();
            for (const std::string& column : columns) row.push_back(record.text(column));
        }
        return rows;
    }

    // The first three columns are role, agent and a sequence number that starts at 1 within each
    // agent. The rest are the EPI values and answers, then the two EPC values, in the order in
    // which the expected rows list them.
    std::vector<std::vector<std::string>> equipment() {
        const std::vector<std::string> columns{
            "EPI_COD", "EPI_FAT", "EPI_SEQ", "EPI_IMP", "EPI_CER", "EPI_DES", "EPI_EFI", "EPI_PRO",
            "EPI_FUN", "EPI_USO", "EPI_PRA", "EPI_PER", "EPI_HIG", "EPC_IMP", "EPC_EFI"};
        return select("SELECT * FROM FOLFUNCA_EPI ORDER BY EPI_COD, EPI_FAT, EPI_SEQ", columns);
    }
    // The grid columns land under other names here: Conc goes to FF_INT, Intensidade to FF_TOL and
    // UnidMed to FF_DOS. Noise with 85.5, 0 and 1 in the grid is stored as 85.5, 0 and 1 in that
    // order.
    std::vector<std::vector<std::string>> agents() {
        return select(
            "SELECT * FROM FOLFUNCA_FATOR ORDER BY FF_COD, FF_FAT",
            {"FF_COD", "FF_FAT", "FF_DES", "FF_TIP", "FF_INT", "FF_TOL", "FF_DOS", "FF_TEC"});
    }
    std::vector<std::vector<std::string>> responsibles() {
        return select("SELECT * FROM FOLFUNCA_RESP ORDER BY RES_COD, RES_CPF",
                      {"RES_COD", "RES_CPF", "RES_ORG", "RES_NUM", "RES_UF", "RES_DES"});
    }

    std::unique_ptr<test_support::BuilderFixture> fixture_;
    DocumentFolder folder_;
};

// Follows the welder and the painter from one batch into all three tables, including the values
// stored for cells that are empty in the grid.
TEST_P(S2240ImportTest, EveryEquipmentIsImportedWithTheAnswersAsWritten) {
    S2240Import import = assembled(
        {folder_.write("lote.xml", test_support::s2240Batch({welderEvent(), painterEvent()}))});

    const screens::S2240ImportReport report = import.import(fixture_->session());

    // Sorting by agent code puts benzene before noise, the reverse of the document. The painter's
    // "no harmful agent" is stored as an agent too, its empty numeric cells becoming 0.
    EXPECT_EQ(agents(), (std::vector<std::vector<std::string>>{
                            {"010", "01.18.001", "Benzeno e seus compostos tóxicos", "1", "1.25",
                             "2.5", "3", "NHO 07"},
                            {"010", "02.01.001", "", "0", "85.5", "0", "1", "NHO 01"},
                            {"020", "09.01.001", "", "0", "0", "0", "0", ""}}));
    // Both noise rows have the same answers, although the grid shows them only once. An agent
    // without equipment still gets one row with sequence 1 and no certificate. Empty answers
    // become "S": the painter's row has "S" throughout, and benzene has it for the two efficacy
    // columns while its written "Não" answers stay "N".
    EXPECT_EQ(
        equipment(),
        (std::vector<std::vector<std::string>>{
            {"010", "01.18.001", "1", "0", "", "", "S", "N", "N", "N", "N", "N", "N", "1", "S"},
            {"010", "02.01.001", "1", "2", "12345", "", "N", "S", "N", "S", "N", "S", "N", "2",
             "S"},
            {"010", "02.01.001", "2", "2", "67890", "", "N", "S", "N", "S", "N", "S", "N", "2",
             "S"},
            {"020", "09.01.001", "1", "0", "", "", "S", "S", "S", "S", "S", "S", "S", "0", "S"}}));
    EXPECT_EQ(responsibles(), (std::vector<std::vector<std::string>>{
                                  {"010", doctorCpf, "1", "CRM12345", "SP", ""},
                                  {"020", doctorCpf, "2", "REG778", "SP", "CONSELHO DE HIGIENE"}}));
    EXPECT_EQ(report.agentsAdded, 3);
    // One row for benzene, two for noise and one for the painter.
    EXPECT_EQ(report.equipmentAdded, 4);
    EXPECT_EQ(report.responsiblesAdded, 2);
    EXPECT_EQ(fixture_->prompt.messages.back(), "Fim da importação.");
}

// The noise agent is already stored for role 010 with a local description and other values. An
// existing key must be left alone, so the import may add only what is missing beside it.
TEST_P(S2240ImportTest, ImportingAgainAddsNothingAndChangesNoRowThere) {
    fixture_->insert("FOLFUNCA_FATOR", {{"FF_COD", "010"},
                                        {"FF_FAT", "02.01.001"},
                                        {"FF_DES", "RUIDO DA CASA"},
                                        {"FF_TIP", "1"},
                                        {"FF_INT", "90"},
                                        {"FF_TOL", "0"},
                                        {"FF_DOS", "1"}});
    S2240Import import =
        assembled({folder_.write("soldador.xml", test_support::s2240Document(welderEvent()))});

    const screens::S2240ImportReport first = import.import(fixture_->session());
    // The tuple holds copies of the tables after the first run, so the last check can detect a
    // changed value as well as an added row.
    const auto afterFirst = std::tuple{agents(), equipment(), responsibles()};
    const screens::S2240ImportReport second = import.import(fixture_->session());

    EXPECT_EQ(first.agentsAdded, 1);  // the benzene; the noise was there
    // Row 1 is noise, because benzene sorts before it, and column 2 is FF_DES.
    EXPECT_EQ(std::get<0>(afterFirst)[1][2], "RUIDO DA CASA");
    EXPECT_EQ(second.agentsAdded + second.equipmentAdded + second.responsiblesAdded, 0);
    EXPECT_EQ((std::tuple{agents(), equipment(), responsibles()}), afterFirst);
}

// An unknown CPF costs only that worker: the painter, from the same file, is still imported. This
// differs from a database error, which undoes the whole file.
TEST_P(S2240ImportTest, AWorkerNotInThePayrollIsReportedAndLeftOut) {
    const std::string stranger =
        test_support::s2240Event("99988877766", "000999", test_support::chemicalAgent(),
                                 test_support::responsible(doctorCpf, "4", "CRM1"));
    S2240Import import = assembled(
        {folder_.write("lote.xml", test_support::s2240Batch({stranger, painterEvent()}))});
    fixture_->prompt.messages.clear();

    const screens::S2240ImportReport report = import.import(fixture_->session());

    EXPECT_EQ(fixture_->prompt.messages,
              (std::vector<std::string>{"Funcionário 99988877766: Não localizado.",
                                        "Fim da importação."}));
    EXPECT_EQ(report.workersNotFound, std::vector<std::string>{"99988877766"});
    EXPECT_EQ(
        agents(),
        (std::vector<std::vector<std::string>>{{"020", "09.01.001", "", "0", "0", "0", "0", ""}}));
}

TEST_P(S2240ImportTest, AFileTheDatabaseRefusesLeavesNothingOfItselfAndIsReported) {
    // The payroll keeps one professional per registration number: the welder's doctor is
    // already there under another role.
    payroll::PayrollSession& session = fixture_->session();
    session.runWrite([](soci::session& sql) {
        sql << "CREATE UNIQUE INDEX IX_TEST_RES_NUM ON FOLFUNCA_RESP (RES_NUM)";
    });
    // Role and CPF differ from the welder's, so this is not an existing key to be skipped. Only
    // the registration number clashes, which makes the insert of the welder's responsible fail.
    fixture_->insert("FOLFUNCA_RESP", {{"RES_COD", "999"},
                                       {"RES_CPF", "12312312387"},
                                       {"RES_ORG", "1"},
                                       {"RES_NUM", "CRM12345"}});
    const std::string refused =
        folder_.write("soldador.xml", test_support::s2240Document(welderEvent()));
    S2240Import import = assembled(
        {refused, folder_.write("pintor.xml", test_support::s2240Document(painterEvent()))});
    fixture_->prompt.messages.clear();

    const screens::S2240ImportReport report = import.import(session);

    ASSERT_EQ(report.rejectedFiles.size(), 1u);
    const std::string& message = report.rejectedFiles.front();
    // The message names the file, the worker and the responsible being stored when it failed. What
    // follows the last colon is left unchecked, since the database's own wording differs between
    // backends.
    EXPECT_TRUE(message.starts_with("Arquivo " + refused + " não importado: Funcionário " +
                                    welderCpf + ", responsável " + doctorCpf + ": "))
        << message;
    EXPECT_EQ(fixture_->prompt.messages.front(), message);
    // Nothing of the welder's file; the painter's file whole.
    EXPECT_EQ(
        agents(),
        (std::vector<std::vector<std::string>>{{"020", "09.01.001", "", "0", "0", "0", "0", ""}}));
    // One equipment row from the painter. The two responsibles are the painter's and the one
    // inserted at the start of this test.
    EXPECT_EQ(equipment().size(), 1u);
    EXPECT_EQ(responsibles().size(), 2u);
}

// Only the import tests are repeated for each backend; the code and reading tests run once. The
// generated suffixes have to be unique and made of letters, digits or underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Backends, S2240ImportTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
