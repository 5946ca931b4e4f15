/*
 * Follows the qualification data through its whole course: workers are written to a text file, the
 * returned text is parsed into rows of 21 cells, and those rows are stored by company and read
 * back as report lines. The database tests run against each backend listed in their instantiation,
 * with a new database and session made in SetUp, while the parsing and text tests need no
 * database. The same field constants index the cells in all stages, so `cells` can build input for
 * storing, for the report texts and, joined by `returnLine`, for the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/qualification_file.h"
#include "screens/qualification_report.h"
#include "screens/qualification_return.h"
#include "screens/qualification_table.h"
#include "support/payroll_rows.h"
#include "support/test_database.h"

using screens::QualificationCells;
using screens::QualificationRow;
using test_support::Backend;

namespace {

// Binary mode keeps line ends and code page bytes as they are on disk, which the exact comparisons
// depend on. A file that cannot be opened reads as an empty string.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for the files of one test.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        // The name comes from the running test, so an object of this class can be made only while
        // a test runs. A parameterized test's name contains a slash, as in
        // "ReadsTheReturnedLines/Plain", which adds a folder level; create_directories makes both
        // levels.
        path_ =
            std::filesystem::temp_directory_path() /
            ("qualificacao-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }

    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before its path is handed to the code under test.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return path_ / name;
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The 21 fields of a returned line; the results not given are "0", no guidance.
QualificationCells cells(const std::string& cpf, const std::string& birth,
                         std::vector<std::pair<std::size_t, std::string>> results = {}) {
    QualificationCells row;
    row.fill("0");
    row[screens::Cpf] = cpf;
    row[screens::Nis] = "12345678901";
    row[screens::Nome] = "JOSÉ DA SILVA";
    row[screens::DtNasc] = birth;
    row[screens::OrientCpf] = row[screens::OrientNis] = "";
    // Applied last, so a result given by the caller replaces whatever was set above, including the
    // two guidance fields.
    for (const auto& [field, value] : results) row[field] = value;
    return row;
}

std::string returnLine(const QualificationCells& row) {
    std::string line;
    // The separator depends on the line still being empty, so the first cell must hold text;
    // otherwise the fields after it would move one place to the left.
    for (const std::string& cell : row) line += (line.empty() ? "" : ";") + cell;
    return line;
}

// ----------------------------------------------------------------------- the output file

class QualificationDatabaseTest : public testing::TestWithParam<Backend> {
  protected:
    // The steps depend on each other: the session connects to the database just made, and the
    // tables are created through that session.
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database = std::make_unique<test_support::TestDatabase>(GetParam());
        session.emplace(database->connect());
        test_support::createPayrollTables(*session);
    }

    void insert(const std::string& table, const test_support::PayrollRow& row) {
        test_support::insertRow(*session, table, row);
    }

    // The code must have six characters, the last one from 1 to 9, because what follows its fifth
    // character completes both the CPF and the birth date: "000002" gives 123.456.789-02 and
    // 1980-02-02.
    void worker(const std::string& company, const std::string& code, const std::string& name,
                const std::string& fullName, const std::string& pis, const std::string& category,
                const std::string& condition) {
        insert("FOLFUNCI", {{"FP_EMP", company},
                            {"FP_COD", code},
                            {"FP_NOM", name},
                            {"FP_COMPLETO", fullName},
                            {"FP_CIC", "123.456.789-0" + code.substr(5)},
                            {"FP_PIS", pis},
                            {"FP_D13", "1980-02-0" + code.substr(5)},
                            {"FP_CAT", category},
                            {"FP_CON", condition}});
    }

    std::vector<QualificationCells> stored(const std::string& company = "001") {
        return screens::storedQualification(*session, company);
    }

    // Members are destroyed in reverse order of declaration, so the session goes before the
    // database it is connected to. Keep the database declared first.
    std::unique_ptr<test_support::TestDatabase> database;
    std::optional<payroll::PayrollSession> session;
    TemporaryFolder folder;
};

TEST_P(QualificationDatabaseTest, WritesTheCompanysWorkersLineByLineInTheAnsiCodePage) {
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}});
    insert("FOLCONDI", {{"C_CO", "02"}, {"C_AT", "1"}});
    // No C_AT is given for this condition. ANA, who has it, is still expected in the file, whereas
    // the "1" of condition 02 keeps DANI out.
    insert("FOLCONDI", {{"C_CO", "03"}});
    // The short and full names differ, and the full one has blanks around it, to show that the
    // file takes the full name, trimmed. This worker has the lowest code yet is expected last, so
    // the order is by name and not by code.
    worker("001", "000001", "JOSE", "  JOSÉ CONCEIÇÃO  ", "12345678901", "101", "01");
    worker("001", "000002", "ANA", "ANA SEM PIS", "", "701", "03");
    worker("001", "000003", "BIA", "BIA AUTÔNOMA", "22222222222", "103", "01");
    worker("001", "000004", "CAIO", "CAIO DIRETOR", "33333333333", "721", "01");   // category
    worker("001", "000005", "DANI", "DANI DEMITIDA", "44444444444", "101", "02");  // dismissed
    worker("002", "000006", "ABEL", "ABEL OUTRA EMPRESA", "55555555555", "101", "01");

    const auto file = folder.path() / screens::qualificationFileName("001");
    std::vector<std::size_t> progress;
    // The result is the number of workers written. The callback gets a running count against a
    // fixed total, here 1, 2 and 3 of 3, with the excluded workers left out of that total.
    EXPECT_EQ(screens::writeQualificationFile(*session, "001", "N", file,
                                              [&](std::size_t done, std::size_t total) {
                                                  EXPECT_EQ(total, 3u);
                                                  progress.push_back(done);
                                              }),
              3u);

    EXPECT_EQ(file.filename(), "ESOCIAL_001.TXT");
    // A line holds CPF, PIS, name and birth date as ddmmaaaa, ending in CRLF. A worker without PIS
    // keeps the empty field between the semicolons, so the later fields stay in place. Accented
    // letters take one byte each, such as \xD4 for Ô; the letters right after the escapes are not
    // hexadecimal digits, so each escape ends where it should.
    EXPECT_EQ(fileBytes(file),
              "123.456.789-02;;ANA SEM PIS;02021980\r\n"
              "123.456.789-03;22222222222;BIA AUT\xD4NOMA;03021980\r\n"
              "123.456.789-01;12345678901;JOS\xC9 CONCEI\xC7\xC3O;01021980\r\n");
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));
    // Once the file is finished, no partial one may remain beside it.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".parcial"));
}

TEST_P(QualificationDatabaseTest, ConsolidatedFileHoldsEveryCompanyByName) {
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}});
    worker("002", "000001", "ZECA", "ZECA", "1", "101", "01");
    worker("001", "000002", "BETO", "BETO", "2", "101", "01");
    worker("002", "000003", "ALAN", "ALAN", "3", "101", "01");

    std::vector<std::string> names;
    // With "S" the company passed is no limit: workers of 002 are listed although 001 is given.
    // They are sorted by name across companies, so BETO of 001 falls between two workers of 002.
    // The tests that pass "N" get one company.
    for (const auto& listed : screens::qualificationWorkers(*session, "001", "S")) {
        names.push_back(listed.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ALAN", "BETO", "ZECA"}));
}

TEST_P(QualificationDatabaseTest, FileThatCannotBeWrittenLeavesThePreviousOneWhole) {
    insert("FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}});
    worker("001", "000001", "JOSE", "JOSE", "1", "101", "01");
    // The old file has the very name the writer is about to use, so any write straight into it
    // would show up in the bytes compared below.
    const auto file = folder.write("ESOCIAL_001.TXT", "anterior\r\n");

    // The callback runs while the file is being produced, so throwing from it simulates a failure
    // midway. The exception must reach the caller, the old content must survive and the partial
    // file must be gone.
    EXPECT_THROW(screens::writeQualificationFile(
                     *session, "001", "N", file,
                     [](std::size_t, std::size_t) { throw std::runtime_error("interrompido"); }),
                 std::runtime_error);
    EXPECT_EQ(fileBytes(file), "anterior\r\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".parcial"));

    try {
        // The folder "falta" is never created, so the file cannot be opened. The error has to
        // carry the file name, since the user sees which file failed only from that text.
        screens::writeQualificationFile(*session, "001", "N", folder.path() / "falta" / "A.TXT");
        FAIL() << "a folder that is not there was written";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("A.TXT"), std::string::npos) << error.what();
    }
}

// ----------------------------------------------------------------------- "Imprimir"

TEST_P(QualificationDatabaseTest, PrintingTwiceLeavesOnlyTheSecondRun) {
    // The number after the cells is the row's line in the return file, which later serves to name
    // the row in error messages.
    const std::vector<QualificationRow> first{{cells("11111111111", "01/02/1980"), 2},
                                              {cells("22222222222", "02/03/1981"), 3}};
    const std::vector<QualificationRow> second{
        {cells("33333333333", "03/04/1982", {{screens::CpfSusp, "1"}}), 2},
        {cells("", ""), 0}};  // an empty grid row is not stored
    // Stored before the two runs for 001, so that a replacement reaching beyond its own company
    // would be noticed at the end.
    screens::storeQualification(*session, "002", first);

    EXPECT_EQ(screens::storeQualification(*session, "001", first), 2u);
    // Storing replaces the company's earlier rows and returns how many were stored. The row from
    // cells("", "") is not counted, even though its NIS and name are filled in.
    EXPECT_EQ(screens::storeQualification(*session, "001", second), 1u);

    const auto rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    // Compares all 21 cells, so the birth date must come back in the dd/mm/aaaa form it was given
    // in.
    EXPECT_EQ(rows[0], second[0].cells);
    EXPECT_EQ(stored("002").size(), 2u) << "another company's results stay";
}

TEST_P(QualificationDatabaseTest, InvalidBirthDateOnALateLineLeavesTheEarlierResults) {
    const std::vector<QualificationRow> earlier{{cells("99999999999", "09/09/1979"), 2}};
    screens::storeQualification(*session, "001", earlier);
    std::vector<QualificationRow> rows;
    for (std::size_t line = 2; line < 40; ++line) {
        rows.push_back({cells(std::to_string(10000000000 + line), "01/02/1980"), line});
    }
    // The date has the right shape but is not in the calendar, so checking digits and slashes
    // alone would let it through.
    rows.push_back({cells("88888888888", "31/02/1980"), 40});

    try {
        screens::storeQualification(*session, "001", rows);
        FAIL() << "an invalid birth date was stored";
    } catch (const std::runtime_error& error) {
        // The message uses the line number carried by the row, not its place in the list, which
        // would be 39th.
        EXPECT_NE(std::string(error.what()).find("Linha 40"), std::string::npos) << error.what();
    }
    // Replacing is all or nothing: the failed run must neither add its valid rows nor lose the one
    // stored before it.
    const auto kept = stored();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], earlier[0].cells);
}

TEST_P(QualificationDatabaseTest, ReportLinesComeFromTheStoredRowsByCpf) {
    // Stored with the higher CPF first, so the order of the report lines shows a sort and not the
    // order of storing.
    screens::storeQualification(
        *session, "001",
        {{cells("22222222222", "02/03/1981", {{screens::NisInv, "1"}, {screens::OrientNis, "3"}}),
          2},
         {cells("11111111111", "01/02/1980"), 3}});

    const auto lines = screens::qualificationReportLines(*session, "001");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].cpf, "11111111111");
    EXPECT_EQ(lines[0].evento, " ");
    EXPECT_EQ(lines[1].name, "JOSÉ DA SILVA");
    EXPECT_EQ(lines[1].birthDate, "02/03/1981");
    EXPECT_EQ(lines[1].evento, " NIS Inválido ");
    EXPECT_EQ(lines[1].providencias, " Atualizar o Cadastro NIS em Agência do Banco do Brasil ");
}

// Runs every test of the fixture once for each backend, with the backend's name as the suffix of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, QualificationDatabaseTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

// ----------------------------------------------------------------------- the return file

struct ReturnCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold just
    // letters, digits or underscores.
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> expected;  // the first fields of each row
};

class QualificationReturnTest : public testing::TestWithParam<ReturnCase> {};

TEST_P(QualificationReturnTest, ReadsTheReturnedLines) {
    TemporaryFolder folder;
    const auto processed =
        screens::readQualificationReturn(folder.write("RETORNO.TXT", GetParam().bytes), false);
    std::vector<std::vector<std::string>> read;
    for (const QualificationRow& row : processed.rows) {
        // The count of rows read so far is the index of the expected one. If the parser returns
        // more rows than expected, at() throws and the test fails instead of reading past the end.
        const auto& expected = GetParam().expected.at(read.size());
        // Cuts the 21 cells to the length of the expected row, so a case can list just the leading
        // fields it is about.
        read.emplace_back(row.cells.begin(), row.cells.begin() + expected.size());
    }
    EXPECT_EQ(read, GetParam().expected);
    EXPECT_TRUE(processed.warnings.empty());
}

// Birth dates arrive as ddmmaaaa and come out with slashes: 01021980 becomes 01/02/1980. Quotes
// are removed wherever they stand, doubled ones too, so "123""45" gives 12345. Header lines are
// dropped with or without quotes, as are lines of blanks. A bare line feed ends a line as well as
// CRLF does, and the last line needs no ending. The last two cases give the same name in Latin-1
// and in UTF-8, and both must come out as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Lines, QualificationReturnTest,
    testing::Values(
        ReturnCase{"Plain",
                   "11111111111;12345678901;ANA;01021980;0;1\r\n",
                   {{"11111111111", "12345678901", "ANA", "01/02/1980", "0", "1", ""}}},
        ReturnCase{"QuotesDropped",
                   "\"11111111111\";\"123\"\"45\";\"ANA\";\"01021980\";\"0\"\r\n",
                   {{"11111111111", "12345", "ANA", "01/02/1980", "0"}}},
        ReturnCase{"HeadersAndBlankLinesSkipped",
                   "CPF;NIS;NOME\r\nNum;Trabalhador\r\n\"CPF\";\"NIS\"\r\n   \r\n\r\n"
                   "11111111111;1;ANA;01021980\r\n",
                   {{"11111111111", "1", "ANA", "01/02/1980"}}},
        ReturnCase{"MissingTrailingFieldsEmpty",
                   "11111111111;1;ANA;01021980\n22222222222;2;BIA;02031981;1;0;0;0;0;0;0;0;0;0;0;"
                   "0;0;0;1   OUTRO NOME;1;2",
                   {{"11111111111",
                     "1",
                     "ANA",
                     "01/02/1980",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     "",
                     ""},
                    {"22222222222",
                     "2",
                     "BIA",
                     "02/03/1981",
                     "1",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "0",
                     "1   OUTRO NOME",
                     "1",
                     "2"}}},
        ReturnCase{"Latin1",
                   "11111111111;1;JOS\xC9 CONCEI\xC7\xC3O;01021980\r\n",
                   {{"11111111111", "1", "JOSÉ CONCEIÇÃO"}}},
        ReturnCase{"Utf8TakenAsItIs",
                   "11111111111;1;JOSÉ CONCEIÇÃO;01021980\r\n",
                   {{"11111111111", "1", "JOSÉ CONCEIÇÃO"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QualificationReturn, OnlyTheFirstCharacterTellsAProblem) {
    const struct {
        const char* cell;
        bool problem;
    } cases[] = {{"0", false}, {"01", false}, {"0ABC", false}, {"", false}, {"   ", false},
                 {"1", true},  {"X", true},   {" 0", true},    {"10", true}};
    // The cell is not trimmed before its first character is read: " 0" signals a problem because
    // it starts with a blank, while a cell of nothing but blanks does not.
    for (const auto& [cell, problem] : cases) {
        EXPECT_EQ(screens::signalsProblem(cell), problem) << '"' << cell << '"';
    }
}

TEST(QualificationReturn, OnlyInconsistenciesLeavesCleanWorkersOut) {
    TemporaryFolder folder;
    // The second worker has "01" in one result. It starts with 0, so it counts as no problem and
    // the worker is left out like the first.
    const std::string clean =
        returnLine(cells("11111111111", "01021980")) + "\r\n" +
        returnLine(cells("22222222222", "02031981", {{screens::CpfDn, "01"}}));
    // The true argument keeps only rows with an inconsistency. When none is left there is nothing
    // to print, and canPrint must say so.
    const auto nothing = screens::readQualificationReturn(folder.write("LIMPO.TXT", clean), true);
    EXPECT_TRUE(nothing.rows.empty());
    EXPECT_FALSE(nothing.canPrint());

    // All results of the added worker are "0" and just a guidance code is set, which is enough for
    // the row to be kept.
    const auto one = screens::readQualificationReturn(
        folder.write("UM.TXT",
                     clean + "\r\n" +
                         returnLine(cells("33333333333", "03041982", {{screens::OrientNis, "1"}}))),
        true);
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.rows[0].cells[screens::Cpf], "33333333333");
    // The line number is the position in the file, counting the two lines filtered out before it,
    // and not the place among the kept rows.
    EXPECT_EQ(one.rows[0].line, 3u);
    EXPECT_TRUE(one.canPrint());
}

TEST(QualificationReturn, MalformedBirthDateIsNamedWithItsFileAndLine) {
    TemporaryFolder folder;
    const auto processed = screens::readQualificationReturn(
        folder.write("RET.TXT", "CPF;NIS\r\n" + returnLine(cells("1", "01021980")) + "\r\n" +
                                    returnLine(cells("2", "1/2/1980")) + "\r\n" +
                                    returnLine(cells("3", "")) + "\r\n"),
        false);
    EXPECT_EQ(processed.rows.size(), 3u);
    EXPECT_EQ(processed.warnings,
              (std::vector<std::string>{
                  "Arquivo RET.TXT, linha 3: data de nascimento \"1/2/1980\" não é uma data "
                  "ddmmaaaa.",
                  "Arquivo RET.TXT, linha 4: data de nascimento \"\" não é uma data ddmmaaaa."}));
}

TEST(QualificationReturn, FileThatCannotBeReadIsNamed) {
    try {
        screens::readQualificationReturn("/nonexistent/RETORNO.TXT", false);
        FAIL();
    } catch (const std::runtime_error& error) {
        // The whole path is looked for here, not just the file name.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/RETORNO.TXT"), std::string::npos);
    }
}

TEST(QualificationReturn, DoubleClickExplainsTheCell) {
    using namespace screens;
    const struct {
        std::size_t field;
        const char* cell;
        const char* explanation;
    } cases[] = {
        {Cpf, "11111111111", ""},
        {DtNasc, "01/02/1980", ""},
        {NisInv, "1", "NIS\r\nInválido"},
        {NisInv, "0", "NIS\r\nOk"},
        {NisInv, "", ""},
        {DnInv, "S", "DATA DE NASCIMENTO\r\nInválido"},
        {CnisObito, "1", "NIS\r\nÓbito no CNIS"},
        {CnisCpfNi, "05", "CPF\r\nOk"},
        {CpfDn, "1", "DATA NASCIMENTO\r\nDivergente da existente no cadastro CPF"},
        {CpfNome, "1   MARIA", "NOME\r\nDivergente do existente no cadastro CPF"},
        {OrientCpf, "1", "Procurar conveniadas da RFB:\r\nCorreios, Bando do Brasil ou CEF"},
        {OrientCpf, "2", ""},
        {OrientNis, "1", "Atualizar NIS no INSS\r\nLigar 135 para agendar atendimento"},
        {OrientNis, "2",
         "Atualizar o Cadastro NIS da CEF\r\nUtilizar Cadastro NIS Empresa pelo Conectividade ou "
         "agência da CEF"},
        {OrientNis, "3x", "Atualizar o Cadastro NIS em Agência do Banco do Brasil"},
        {OrientNis, "4", ""},
    };
    // Fields that hold no result, such as the CPF, explain nothing, and neither does an empty
    // result cell. For results only the first character matters: "05" reads as Ok and "S" as a
    // problem. Guidance codes also go by their first character, so "3x" acts as 3, and a code
    // without a text gives an empty explanation.
    for (const auto& [field, cell, explanation] : cases) {
        // The captions are indexed by the same field constants, so a failure names the column as
        // well as the cell.
        EXPECT_EQ(qualificationExplanation(field, cell), explanation)
            << qualificationCaptions()[field] << " \"" << cell << '"';
    }
}

// ----------------------------------------------------------------------- the report's texts

TEST(QualificationReport, EventoNamesEveryProblemInFieldOrder) {
    using namespace screens;
    // The text starts with a blank and each problem adds its wording and another blank, so a clean
    // row gives " ". Problems follow field order, whatever order the case sets them in. The
    // registry name is taken from characters 5 to 69, trimmed, and followed by two blanks: after
    // "1xxx", the 64 A's and the B fill those 65 places and the C is cut. "1ab" has no fifth
    // character, so just the three blanks remain.
    const struct {
        const char* name;
        QualificationCells row;
        std::string evento;
    } cases[] = {
        {"clean", cells("1", "01/02/1980"), " "},
        {"first and last of the fixed texts",
         cells("1", "01/02/1980", {{CpfDn, "1"}, {NisInv, "S"}, {CpfInv, "0X"}}),
         " NIS Inválido DATA NASCIMENTO Divergente da existente no cadastro CPF "},
        {"every one",
         cells("1", "01/02/1980",
               {{NisInv, "1"},
                {CpfInv, "1"},
                {NomeInv, "1"},
                {DnInv, "1"},
                {CnisNis, "1"},
                {CnisDn, "1"},
                {CnisObito, "1"},
                {CnisCpf, "1"},
                {CnisCpfNi, "1"},
                {CnisCpfNc, "1"},
                {CpfNulo, "1"},
                {CpfCanc, "1"},
                {CpfSusp, "1"}}),
         " NIS Inválido CPF Inválido NOME Inválido DATA DE NASCIMENTO Inválida NIS Inconsistente "
         "DATA DE NASCIMENTO Divergente da existente no CNIS Óbito no CNIS CPF Divergente do "
         "existente no CNIS CPF Não preenchido no CNIS CPF Não consta no cadastro CPF CPF Nulo no "
         "cadastro CPF CPF Cancelado no cadastro CPF CPF Suspenso no cadastro CPF "},
        {"registry name from character 5, trimmed",
         cells("1", "01/02/1980", {{CpfNome, "1   JOÃO DA SILVA   "}}), " JOÃO DA SILVA  "},
        {"registry name cut after character 69",
         cells("1", "01/02/1980", {{CpfNome, "1xxx" + std::string(64, 'A') + "BC"}}),
         " " + std::string(64, 'A') + "B  "},
        {"short registry field", cells("1", "01/02/1980", {{CpfNome, "1ab"}}), "   "},
        {"registry field starting with 0", cells("1", "01/02/1980", {{CpfNome, "0   MARIA"}}), " "},
    };
    for (const auto& [name, row, evento] : cases) {
        EXPECT_EQ(qualificationEvento(row), evento) << name;
    }
}

TEST(QualificationReport, ProvidenciasGivesTheGuidanceWithItsLineBreak) {
    using namespace screens;
    // The blanks around the texts work as in the other column, and the CPF guidance comes before
    // the NIS one. NIS codes 1 and 2 keep a line feed inside their text, while the CPF text has a
    // blank where the double-click explanation breaks the line. Codes without a text, such as CPF
    // 2 or NIS 9, add nothing.
    const struct {
        const char* orientCpf;
        const char* orientNis;
        const char* providencias;
    } cases[] = {
        {"", "", " "},
        {"1", "", " Procurar conveniadas da RFB: Correios, Bando do Brasil ou CEF "},
        {"", "1", " Atualizar NIS no INSS\nLigar 135 para agendar atendimento "},
        {"1", "2",
         " Procurar conveniadas da RFB: Correios, Bando do Brasil ou CEF Atualizar o Cadastro NIS "
         "da CEF\nUtilizar Cadastro NIS Empresa pelo Conectividade ou agência da CEF "},
        {"2", "3", " Atualizar o Cadastro NIS em Agência do Banco do Brasil "},
        {"0", "9", " "},
    };
    for (const auto& [orientCpf, orientNis, providencias] : cases) {
        EXPECT_EQ(qualificationProvidencias(
                      cells("1", "01/02/1980", {{OrientCpf, orientCpf}, {OrientNis, orientNis}})),
                  providencias)
            << orientCpf << "/" << orientNis;
    }
}

}  // namespace
