#include <cstdio>

#include "cli/commands.h"
#include "screens/main_screen.h"

namespace cli {

int runCountersCommand(const std::vector<std::string>& arguments) {
    screens::MainScreen screen;
    if (screen.start(arguments) == screens::MainScreen::StartResult::NoArguments) {
        std::fputs("informe os oito argumentos de início (formato de data, provedor, servidor, "
                   "porta, banco, usuário, senha, empresa)\n",
                   stderr);
        return 2;
    }
    const auto selected = screen.selectedCompany();
    std::printf("Empresa: %s\n",
                selected ? screen.companyItems()[*selected].c_str() : screen.companyCode().c_str());
    bool anyPending = false;
    for (const screens::CounterLabel& label : screen.counters()) {
        if (!label.visible) continue;
        anyPending = true;
        std::printf("%-14.*s %s\n", static_cast<int>(label.event.size()), label.event.data(),
                    label.text.c_str());
    }
    if (!anyPending) std::puts("Nenhum registro pendente.");
    return 0;
}

}  // namespace cli
