#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/program_folder.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>&, const std::string&);
    std::string_view usage;
};

constexpr Command commands[] = {
    {"contadores", cli::runCountersCommand,
     "contadores <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> "
     "<empresa>\n      mostra as empresas e os registros pendentes de cada evento"},
    {"criar-demo", cli::runDemoDatabaseCommand,
     "criar-demo <arquivo.db> [--trabalhadores N] [--semente N]\n"
     "      cria um banco SQLite da folha de demonstração"},
    {"documento", cli::runDocumentCommand,
     "documento <arquivo.xml> [--versao veS01_02_00] [--schemas PASTA] [--certificado A1.pfx\n"
     "      --senha-arquivo ARQUIVO|-] [--saida PASTA] [--regerar]\n"
     "      assina o que não estiver assinado, valida cada evento no esquema da sua versão e\n"
     "      grava os documentos assinados; --regerar reescreve cada evento pelos leiautes antes"},
};

int usage() {
    std::fputs("uso: esocial-cli <comando> [argumentos]\n\ncomandos:\n", stderr);
    for (const Command& command : commands) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view name = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    for (const Command& command : commands) {
        if (command.name != name) continue;
        try {
            return command.run(arguments, cli::programFolder(argv[0]));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "comando desconhecido: %s\n\n", argv[1]);
    return usage();
}
