// s2240-importar on files of its own and a SQLite payroll, as a command line gives them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "payroll/records.h"
#include "support/payroll_rows.h"
#include "support/s2240_documents.h"
#include "support/shared_folder.h"
#include "support/test_database.h"

namespace fs = std::filesystem;

namespace {

// The broken file is given first and the good one second, so the import has to carry on after a
// failure to pass. The exit status still reports the failure, while the rows of the good file stay
// in the payroll.
TEST(S2240ImportCommand, ImportsTheFilesItCanAndEndsWith1WhenOneFailed) {
    const fs::path folder = fs::temp_directory_path() / "esocial-cli-s2240-importar";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "esocial.ini")
        << "[Geral]\nVersaoDF=5\nSalvar=0\nPathSchemas="
        << (test_support::sharedFolder() / "schemas" / "veS01_02_00").string() << "\n";
    test_support::TestDatabase database(test_support::Backend::SQLite);
    // The session stays open while the command runs, because the last check uses it to query what
    // was imported.
    auto session = database.connect();
    test_support::createPayrollTables(session);
    test_support::insertRow(session, "CTBEMPR2", {{"E_CO", "001"}, {"E_ATIVA2", "S"}});
    test_support::insertRow(session, "FOLCONDI", {{"C_CO", "01"}});
    test_support::insertRow(session, "FOLFUNCA", {{"F_CO", "020"}});
    // CPF 22255588846 and registration 000456 are the same values the event in pintor.xml carries,
    // which ties the document to this worker. FP_FUN and FP_CON point to the FOLFUNCA and FOLCONDI
    // rows inserted above.
    test_support::insertRow(session, "FOLFUNCI",
                            {{"FP_EMP", "001"},
                             {"FP_COD", "000456"},
                             {"FP_CIC", "22255588846"},
                             {"FP_FUN", "020"},
                             {"FP_CON", "01"}});
    const fs::path good = folder / "pintor.xml";
    // The event is built with noAgent(), yet one row in FOLFUNCA_FATOR is expected further down:
    // the absence of an agent is recorded as a row too.
    std::ofstream(good) << test_support::s2240Document(
        test_support::s2240Event("22255588846", "000456", test_support::noAgent(),
                                 test_support::responsible("33366699957", "4", "CRM1")));
    const fs::path bad = folder / "quebrado.xml";
    std::ofstream(bad) << "<eSocial><evtExpRisco>\n";

    std::vector<std::string> arguments = database.startArguments("001");
    arguments.push_back(bad.string());
    arguments.push_back(good.string());
    testing::internal::CaptureStdout();
    const int status = cli::runS2240ImportCommand(
        arguments,
        {folder.string(), settings::SettingsLocation{folder / "esocial.ini", folder / "chave.bin",
                                                     folder.string()}});
    std::fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(status, 1);
    EXPECT_NE(printed.find("Arquivo " + bad.string() + ": Documento XML inválido: Linha 2: "),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("CPF | REG | INÍCIO | "), std::string::npos) << printed;
    EXPECT_NE(printed.find("22255588846 | 000456 | 01/03/2024 | "), std::string::npos) << printed;
    EXPECT_NE(printed.find("Fim da importação.\nIncluídos: 1 agentes (FOLFUNCA_FATOR), 1 "
                           "equipamentos (FOLFUNCA_EPI), 1 responsáveis (FOLFUNCA_RESP)\n"),
              std::string::npos)
        << printed;
    // Looks at the table itself, so the printed total is not the sole evidence that the row was
    // written.
    EXPECT_EQ(payroll::Query(session, "SELECT FF_FAT FROM FOLFUNCA_FATOR").records().size(), 1u);
    fs::remove_all(folder);
}

}  // namespace
