#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/built_documents.h"
#include "builders/dispatch.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "esocial/events/event_files.h"
#include "shell/application.h"

namespace cli {

namespace {

// A record of the working grid as the pending list writes it: the key and the description.
struct GridRecord {
    std::string key;
    std::string text;
};

std::vector<GridRecord> recordsOf(const Options& options) {
    std::vector<GridRecord> records;
    for (const auto& [name, value] : options.values()) {
        if (name == "--registro") {
            records.push_back({value, ""});
        } else if (name == "--texto") {
            if (records.empty()) throw std::runtime_error("--texto vem depois do seu --registro");
            records.back().text = value;
        }
    }
    return records;
}

// The builders' messages are printed with the record they concern.
class PrintingPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        std::printf("registro %s: %s\n", record.c_str(), text.c_str());
        ++count;
    }

    std::string record;
    int count = 0;
};

}  // namespace

int runBuildCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    Options options(arguments, {"--registro", "--texto", "--saida"}, {});
    if (options.positional().size() != 9) {
        throw std::runtime_error(
            "informe o evento e os oito argumentos de início: esocial-cli "
            "montar <evento> <formato-data> <provedor> <servidor> <porta> "
            "<banco> <usuario> <senha> <empresa> --registro CHAVE");
    }
    const builders::DispatchRow& chosen = builders::dispatchRow(options.positional().front());
    std::vector<GridRecord> records = recordsOf(options);
    // S-1000 ignores the grid and builds the current company.
    if (records.empty() && chosen.event == "S-1000") records.push_back({});
    if (records.empty()) throw std::runtime_error("informe ao menos um --registro CHAVE");
    const std::filesystem::path output = options.value("--saida").value_or(".");

    shell::Application application(context.settings);
    application.create();
    application.start({options.positional().begin() + 1, options.positional().end()});
    esocial::TeSocialComponent& component = application.component();
    builders::BuildContext buildContext = application.buildContext();

    PrintingPrompt prompt;
    std::map<esocial::TTipoEvento, std::size_t> positions;
    bool allValid = true;
    for (const GridRecord& record : records) {
        buildContext.recordKey = record.key;
        buildContext.recordText = record.text;
        prompt.record = record.key;
        builders::MontarEventos(chosen, buildContext, application.mainScreen().session(),
                                component.Eventos(), prompt);
        const auto documents = builders::prepareEachEvent(component.Eventos());
        if (documents.empty() && chosen.builder == nullptr) {
            std::printf("registro %s: nenhum evento é montado para %.*s\n", record.key.c_str(),
                        static_cast<int>(chosen.event.size()), chosen.event.data());
        }
        for (const auto& document : documents) {
            allValid = allValid && document.valid;
            std::string file = "-";
            if (!document.signedDocument.empty()) {
                const std::string code(esocial::eventCode(document.kind));
                std::filesystem::create_directories(output);
                file = (output /
                        (esocial::eventFileName(document.id, code, positions[document.kind]++) +
                         ".xml"))
                           .string();
                esocial::writeDocumentFile(file, document.signedDocument);
            }
            std::printf("%s  %s  %s\n", document.id.c_str(), file.c_str(),
                        document.valid ? "válido" : document.message.c_str());
        }
        component.Eventos().Clear();
    }
    return allValid && prompt.count == 0 ? 0 : 1;
}

}  // namespace cli
