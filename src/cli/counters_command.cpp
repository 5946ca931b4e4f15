/*
 * Prints the selected company and the visible pending counters in two aligned columns. The main
 * screen is filled by starting the application with the command's arguments, so its company and
 * counters are read after start().
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "shell/application.h"

namespace cli {

int runCountersCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    shell::Application application(context.settings);
    application.create();
    const screens::MainScreen& screen = application.mainScreen();
    // No start arguments means no company to count for; status 2 sets this usage error apart from
    // a normal run.
    if (application.start(arguments) == screens::MainScreen::StartResult::NoArguments) {
        std::fputs("informe os oito argumentos de início (formato de data, provedor, servidor, "
                   "porta, banco, usuário, senha, empresa)\n",
                   stderr);
        return 2;
    }
    const auto selected = screen.selectedCompany();
    // With no company selected in the list, the bare company code is printed instead.
    std::printf("Empresa: %s\n",
                selected ? screen.companyItems()[*selected].c_str() : screen.companyCode().c_str());
    bool anyPending = false;
    for (const screens::CounterLabel& label : screen.counters()) {
        if (!label.visible) continue;
        anyPending = true;
        std::string event(label.event);
        // Pad by characters, not bytes: "S-2230 férias" holds a two-byte letter.
        const auto characters = std::count_if(event.begin(), event.end(), [](char c) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "S-2230 férias"
            // is 14 bytes but 13 characters, so it gets 2 spaces to reach column 15.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        // A label longer than 15 characters gets no padding; without the lower bound, the negative
        // count would become a huge size.
        event.append(static_cast<std::size_t>(std::max<long>(0, 15 - characters)), ' ');
        std::printf("%s%s\n", event.c_str(), label.text.c_str());
    }
    if (!anyPending) std::puts("Nenhum registro pendente.");
    return 0;
}

}  // namespace cli
