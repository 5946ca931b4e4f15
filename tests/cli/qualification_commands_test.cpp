/*
 * Runs the qualification commands for file, return and report against a real payroll database,
 * once per backend. SetUp builds a temporary folder with esocial.ini and a company of 45 workers,
 * and the tests call the commands through run(), which hands back exit status and printed text.
 * Data flows from the payroll to the generated file, and from a return file through --gravar into
 * the stored results, which the report turns into a PDF that pdftotext makes searchable. A report
 * test must therefore store a return first, in the same database.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/payroll_rows.h"
#include "support/test_database.h"

namespace fs = std::filesystem;
using test_support::Backend;

namespace {

// The expectations repeat numbers derived from this one: 45 workers printed, 45 birth dates, 45 /
// 3 = 15 workers with a problem, and exactly two pages. Changing it means recalculating them.
constexpr int workerCount = 45;  // two pages of the report

// Pads to the 11 digits of a CPF, so worker 1 is 00012345001 and worker 45 is 00012345045. The
// buffer holds those digits and the terminating zero. Equal lengths and different endings let the
// tests count one worker's CPF without hitting another's.
std::string cpfOf(int worker) {
    char cpf[12];
    std::snprintf(cpf, sizeof cpf, "%011d", 12345000 + worker);
    return cpf;
}

// What a shell command printed.
std::string outputOf(const std::string& command) {
    std::string output;
    // pclose as the deleter waits for the child on every way out of the function. The exit status
    // is not looked at, so a command that fails shows up as text missing from the result.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::array<char, 4096> buffer;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        output.append(buffer.data(), read);
    }
    return output;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class QualificationCommandsTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        // gtest names a parameterised test "Test/Suffix", so the slash makes the last part a
        // subfolder; create_directories is needed because it also creates the parent. Backend and
        // test name together keep two tests from sharing files.
        folder_ = fs::temp_directory_path() /
                  ("esocial-qualificacao-" + test_support::backendName(GetParam()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run never reaches TearDown, so its leftovers are cleared before the
        // folder is filled.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / "esocial.ini") << "[Geral]\r\nVersaoDF=5\r\n";
        database_ = std::make_unique<test_support::TestDatabase>(GetParam());
        auto session = database_->connect();
        test_support::createPayrollTables(session);
        test_support::insertRow(session, "CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}});
        test_support::insertRow(session, "FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}});
        for (int worker = 1; worker <= workerCount; ++worker) {
            char code[7];
            // Six digits with leading zeros, plus the terminator. The same text ends the worker's
            // name, which is why the generated file is expected to start with TRABALHADOR 000001.
            std::snprintf(code, sizeof code, "%06d", worker);
            test_support::insertRow(session, "FOLFUNCI",
                                    {{"FP_EMP", "001"},
                                     {"FP_COD", code},
                                     {"FP_NOM", std::string("TRABALHADOR ") + code},
                                     {"FP_COMPLETO", std::string("TRABALHADOR ") + code},
                                     {"FP_CIC", cpfOf(worker)},
                                     {"FP_PIS", "12011223344"},
                                     {"FP_D13", "1980-02-01"},
                                     {"FP_CAT", "101"},
                                     {"FP_CON", "01"}});
        }
    }

    void TearDown() override { fs::remove_all(folder_); }

    // Puts the database's start arguments between the two lists: {"file"} and {"--gravar"} become
    // file, the start arguments of company 001, --gravar. The first list is taken by value because
    // it is extended and returned.
    std::vector<std::string> arguments(std::vector<std::string> before,
                                       const std::vector<std::string>& after = {}) const {
        for (const std::string& argument : database_->startArguments("001")) {
            before.push_back(argument);
        }
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }

    // The exit status and what the command printed.
    std::pair<int, std::string> run(decltype(&cli::runQualificationFileCommand) command,
                                    const std::vector<std::string>& commandArguments) {
        const cli::CommandContext context{
            folder_.string(), settings::SettingsLocation{folder_ / "esocial.ini",
                                                         folder_ / "chave.bin", folder_.string()}};
        testing::internal::CaptureStdout();
        try {
            const int status = command(commandArguments, context);
            std::fflush(stdout);
            return {status, testing::internal::GetCapturedStdout()};
        } catch (...) {
            std::fflush(stdout);
            // gtest allows one stdout capture at a time, so it must be closed before the exception
            // goes on. Otherwise the next run() would abort, as in the test that expects a failed
            // --gravar and then prints the report.
            testing::internal::GetCapturedStdout();
            throw;
        }
    }

    // The return of the workers' file: the first worker of every three with a NIS to update at
    // the INSS, the others clean.
    fs::path returnFile() const {
        std::ofstream out(folder_ / "RETORNO.TXT", std::ios::binary);
        out << "CPF;NIS;NOME;DT NASC\r\n";
        for (int worker = 1; worker <= workerCount; ++worker) {
            // True for workers 1, 4, 7 up to 43, which makes 15 of the 45; worker 2 is the clean
            // one the tests look for.
            const bool problem = worker % 3 == 1;
            out << cpfOf(worker) << ";12011223344;TRABALHADOR;01021980;" << (problem ? "1" : "0")
                << ";0;0;0;0;0;0;0;0;0;0;0;0;0;0;;" << (problem ? "1" : "") << "\r\n";
        }
        // The stream is closed when it goes out of scope at this return, so the caller gets the
        // path of a complete file.
        return folder_ / "RETORNO.TXT";
    }

    fs::path folder_;
    std::unique_ptr<test_support::TestDatabase> database_;
};

TEST_P(QualificationCommandsTest, GerarWritesTheFileOfTheCompanysWorkers) {
    const auto [status, printed] = run(cli::runQualificationFileCommand,
                                       arguments({}, {"--saida", (folder_ / "Q.TXT").string()}));
    EXPECT_EQ(status, 0);
    EXPECT_NE(printed.find("45 trabalhadores"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Fim do Processo. Arquivo Gerado com Sucesso!"), std::string::npos);
    std::ifstream file(folder_ / "Q.TXT", std::ios::binary);
    std::string first;
    std::getline(file, first);
    // getline removes just the line feed, so the carriage return stays and proves the CRLF ending.
    // The payroll date 1980-02-01 comes out as 01021980.
    EXPECT_EQ(first, cpfOf(1) + ";12011223344;TRABALHADOR 000001;01021980\r");
}

TEST_P(QualificationCommandsTest, RetornoShowsTheInconsistenciesAndTheReportListsThemAsPdf) {
    // With both options the filter applies to storing as well: 15 workers are printed and 15 are
    // stored.
    const auto [shownStatus, shown] =
        run(cli::runQualificationReturnCommand,
            arguments({returnFile().string()}, {"--somente-inconsistencias", "--gravar"}));
    EXPECT_EQ(shownStatus, 0);
    EXPECT_EQ(occurrences(shown, "    NIS_INV: NIS - Inválido\n"), 15u) << shown;
    EXPECT_NE(shown.find("    ORIENT_NIS: Atualizar NIS no INSS - Ligar 135 para agendar "
                         "atendimento\n"),
              std::string::npos);
    EXPECT_EQ(shown.find(cpfOf(2)), std::string::npos) << "a clean worker is left out";
    EXPECT_NE(shown.find("15 trabalhadores gravados em ESOQUALIFICACAO."), std::string::npos);
    // The whole file is stored, so the report has every worker.
    run(cli::runQualificationReturnCommand, arguments({returnFile().string()}, {"--gravar"}));

    const fs::path pdf = folder_ / "relatorio.pdf";
    const auto [status, printed] =
        run(cli::runQualificationReportCommand, arguments({}, {"--saida", pdf.string()}));
    ASSERT_EQ(status, 0) << printed;

    // The final dash sends the text to standard output, where outputOf reads it.
    const std::string text = outputOf("pdftotext -layout '" + pdf.string() + "' -");
    EXPECT_EQ(occurrences(text, "Folha de Pagamento"), 2u) << text;
    EXPECT_EQ(occurrences(text, "ESOCIAL - Arquivo de Qualificação"), 2u);
    EXPECT_EQ(occurrences(text, "Emissão: "), 2u);
    EXPECT_NE(text.find("Página: 1"), std::string::npos);
    EXPECT_NE(text.find("Página: 2"), std::string::npos);
    EXPECT_EQ(text.find("Página: 3"), std::string::npos);
    EXPECT_EQ(occurrences(text, "PROVIDÊNCIAS"), 2u);
    // At least two, one per page, because short words such as NIS also occur in the rows, for
    // instance in "NIS Inválido".
    for (const char* heading : {"CPF", "NIS", "NÚMERO", "NASC", "EVENTO"}) {
        EXPECT_GE(occurrences(text, heading), 2u) << heading;
    }
    // Fifteen of these workers were stored twice, first by the filtered run and then by the full
    // one. Finding each CPF once shows that storing again gives no second row.
    for (int worker = 1; worker <= workerCount; ++worker) {
        EXPECT_EQ(occurrences(text, cpfOf(worker)), 1u) << cpfOf(worker);
    }
    EXPECT_EQ(occurrences(text, "NIS Inválido"), 15u);
    EXPECT_EQ(occurrences(text, "Atualizar NIS no INSS"), 15u);
    EXPECT_EQ(occurrences(text, "Ligar 135 para agendar atendimento"), 15u);
    EXPECT_EQ(occurrences(text, "01/02/1980"), 45u);
}

TEST_P(QualificationCommandsTest, GravarWithAnInvalidBirthDateKeepsTheStoredResults) {
    run(cli::runQualificationReturnCommand, arguments({returnFile().string()}, {"--gravar"}));
    // The first line is valid and the second has a date of seven digits, so the failure comes
    // after a row that could have been stored.
    std::ofstream(folder_ / "RUIM.TXT", std::ios::binary) << cpfOf(1) << ";1;A;01021980\r\n"
                                                          << cpfOf(2) << ";1;B;3102198\r\n";

    try {
        run(cli::runQualificationReturnCommand,
            arguments({(folder_ / "RUIM.TXT").string()}, {"--gravar"}));
        FAIL() << "stored";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Linha 2"), std::string::npos) << error.what();
    }
    const fs::path pdf = folder_ / "relatorio.pdf";
    run(cli::runQualificationReportCommand, arguments({}, {"--saida", pdf.string()}));
    const std::string text = outputOf("pdftotext -layout '" + pdf.string() + "' -");
    // The 45 dates of the first run must all remain, so the failed run has neither removed old
    // rows nor replaced the set by its one valid line.
    EXPECT_EQ(occurrences(text, "01/02/1980"), 45u) << "the previous run's rows";
}

INSTANTIATE_TEST_SUITE_P(Backends, QualificationCommandsTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
