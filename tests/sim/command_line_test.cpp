/*
 * Exercises parseCommandLine on lists of arguments, without starting a server. Valid input is
 * built by adding options to a shared list of required ones, and the parsed ServerOptions are then
 * compared field by field. Bad input is a table of argument lists, each paired with the exact text
 * its CommandLineError must carry.
 */
#include "esocial_sim/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace esocial_sim {
namespace {

// Options and values alternate, and --banco with its value must stay last: the missing database
// case below drops the final two elements. The views point to string literals, so copies of the
// list stay valid.
const std::vector<std::string_view> required{"--certificado", "s.pem",  "--chave",   "s.key",
                                             "--ca-clientes", "ca.pem", "--schemas", "xsd",
                                             "--banco",       "e.db"};

std::vector<std::string_view> with(std::vector<std::string_view> extra) {
    std::vector<std::string_view> arguments = required;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

TEST(CommandLine, ReadsEveryOption) {
    const CommandLine command = parseCommandLine(
        with({"--porta", "8443", "--atraso-processamento", "4", "--falha", "sem-resultado",
              "--atraso-resposta", "250", "--bloquear-download-inicio-mes"}));
    const ServerOptions& options = command.options;
    EXPECT_FALSE(command.showHelp);
    EXPECT_EQ(options.port, 8443);
    EXPECT_EQ(options.certificateFile, "s.pem");
    EXPECT_EQ(options.keyFile, "s.key");
    EXPECT_EQ(options.clientAuthorityFile, "ca.pem");
    EXPECT_EQ(options.schemaRoot, "xsd");
    EXPECT_EQ(options.databaseFile, "e.db");
    EXPECT_EQ(options.processingDelay, std::chrono::seconds(4));
    EXPECT_EQ(options.fault, Fault::MissingResult);
    EXPECT_EQ(options.faultDelay, std::chrono::milliseconds(250));
    EXPECT_TRUE(options.earlyMonthDownloadRule);
}

// Help is asked for without the required options, so parsing must not demand them here. Walking
// allFaults() means a fault that the help text leaves out fails with its own name.
TEST(CommandLine, HelpNeedsNothingElseAndNamesEveryFault) {
    const std::vector<std::string_view> help{"--help"};
    EXPECT_TRUE(parseCommandLine(help).showHelp);
    for (Fault fault : allFaults()) {
        EXPECT_NE(helpText().find(faultName(fault)), std::string::npos) << faultName(fault);
    }
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        const char* message;
    } cases[] = {
        {"unknown option", with({"--cor", "azul"}), "Opção desconhecida: --cor"},
        {"missing value", with({"--porta"}), "Falta o valor de --porta"},
        {"not a number", with({"--porta", "x"}), "Valor inválido para --porta: x"},
        {"unknown fault", with({"--falha", "explodir"}), "Falha desconhecida: explodir"},
        {"missing database", std::vector<std::string_view>(required.begin(), required.end() - 2),
         "Informe --banco."},
    };
    for (const auto& row : cases) {
        try {
            parseCommandLine(row.arguments);
            // Reached when parsing returns normally. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << row.name << ": accepted";
        } catch (const CommandLineError& error) {
            EXPECT_STREQ(error.what(), row.message) << row.name;
        }
    }
}

}  // namespace
}  // namespace esocial_sim
