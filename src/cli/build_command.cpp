/*
 * Builds the events of one kind for the records named on the command line and writes the valid
 * documents to a folder. The options become grid records, the application is started to provide
 * the payroll session and the event component, and each record then goes through the same round:
 * build, print alerts, prepare the documents, write them, clear the component. The build context,
 * the prompt and the file counters live through all rounds, so the record's own fields are set
 * anew at the start of each. The exit status is 0 only when every document was valid and no
 * builder left a message.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builders/built_documents.h"
#include "builders/dispatch.h"
#include "cli/certificate_option.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/screen_command.h"
#include "esocial/events/event_files.h"
#include "screens/event_choice.h"
#include "shell/application.h"

namespace cli {

namespace {

// A record of the working grid as the pending list writes it: the key and the description.
struct GridRecord {
    std::string key;
    // Stays empty when the key has no --texto of its own.
    std::string text;
};

// Depends on the order of the options: "--registro 10 --texto A --registro 11" gives 10 with "A"
// and 11 with an empty text. A second --texto for the same key replaces the first.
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

// Events for which the month of --competencia can stand in for a --registro.
constexpr std::array<std::string_view, 4> closingEvents{"S-1280", "S-1295", "S-1298", "S-1299"};

// The builders' messages are printed with the record they concern.
class PrintingPrompt : public builders::UserPrompt {
  public:
    // Besides printing, it counts: a single message makes the command return 1, even if all
    // documents are valid.
    void message(const std::string& text) override {
        std::printf("registro %s: %s\n", record.c_str(), text.c_str());
        ++count;
    }

    // Set by the caller before each build, so that a message names the right record.
    std::string record;
    int count = 0;
};

// What a builder had to change in a value to fit the layout, before the documents are checked.
void printBuilderAlerts(esocial::TEventos& eventos, const std::string& record) {
    for (const esocial::TeSocialEvento* event : eventos.events()) {
        if (event->TextoAlertas.empty()) continue;
        std::printf("registro %s: alerta: %s\n", record.c_str(), event->TextoAlertas.c_str());
    }
}

}  // namespace

int runBuildCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    // A copy, so that the options of this command are not added to the shared set.
    std::set<std::string> valued = periodOptions;
    valued.insert({"--registro", "--texto", "--saida"});
    Options options(arguments, std::move(valued), {});
    if (options.positional().size() != 9) {
        throw std::runtime_error(
            "informe o evento e os oito argumentos de início: esocial-cli "
            "montar <evento> <formato-data> <provedor> <servidor> <porta> "
            "<banco> <usuario> <senha> <empresa> --registro CHAVE");
    }
    const builders::DispatchRow& chosen = builders::dispatchRow(options.positional().front());
    std::vector<GridRecord> records = recordsOf(options);
    const builders::PeriodInputs period = periodInputs(options);
    // S-1000 ignores the grid and builds the current company; the closing events build the
    // period of --competencia, whose row the list keys "yyyymm".
    if (records.empty() && chosen.event == "S-1000") records.push_back({});
    if (records.empty() && std::ranges::find(closingEvents, chosen.event) != closingEvents.end() &&
        !period.competence.empty()) {
        // Turns "03/2024" into "202403": the year from position 3 on, then the two digits of the
        // month.
        records.push_back({period.competence.substr(3) + period.competence.substr(0, 2), ""});
    }
    if (records.empty()) throw std::runtime_error("informe ao menos um --registro CHAVE");
    const std::filesystem::path output = options.value("--saida").value_or(".");

    shell::Application application(context.settings);
    // The PIN prompt is in place before the application is created and started, ready for
    // whichever step needs it.
    application.component().OnPedirPin = terminalPinPrompt();
    application.create();
    application.start({options.positional().begin() + 1, options.positional().end()});
    esocial::TeSocialComponent& component = application.component();
    builders::BuildContext buildContext = application.buildContext();
    buildContext.period = period;
    // S-1200 and S-1210 build a block of workers at once: the records given are block 1.
    if (screens::sentInBlocks(chosen.event)) {
        // The rows are copied into the block before the list is replaced by a single entry. Three
        // --registro options thus give one build with three rows, and its messages name "bloco 1".
        buildContext.block.number = 1;
        for (const GridRecord& record : records) {
            buildContext.block.rows.emplace_back(record.key, record.text);
        }
        records = {GridRecord{"bloco 1", ""}};
    }

    PrintingPrompt prompt;
    // Counts the files written of each kind over all records, starting at 0. Inside the loop it
    // would restart and give the same position to documents of different records.
    std::map<esocial::TTipoEvento, std::size_t> positions;
    bool allValid = true;
    for (const GridRecord& record : records) {
        buildContext.recordKey = record.key;
        buildContext.recordText = record.text;
        prompt.record = record.key;
        builders::MontarEventos(chosen, buildContext, application.mainScreen().session(),
                                component.Eventos(), prompt);
        printBuilderAlerts(component.Eventos(), record.key);
        const auto documents = builders::prepareEachEvent(component.Eventos());
        // Said only for an event that has no builder. One whose builder produced nothing passes
        // without this line.
        if (documents.empty() && chosen.builder == nullptr) {
            std::printf("registro %s: nenhum evento é montado para %.*s\n", record.key.c_str(),
                        static_cast<int>(chosen.event.size()), chosen.event.data());
        }
        for (const auto& document : documents) {
            // One invalid document settles the exit status, but the remaining ones are still
            // written and listed.
            allValid = allValid && document.valid;
            std::string file = "-";
            // Only a valid document goes to the folder: a file there means it can be sent.
            if (document.valid) {
                const std::string code(esocial::eventCode(document.kind));
                // Created only once there is something to write; an existing folder is no error.
                std::filesystem::create_directories(output);
                file = (output /
                        (esocial::eventFileName(document.id, code, positions[document.kind]++) +
                         ".xml"))
                           .string();
                esocial::writeDocumentFile(file, document.signedDocument);
            }
            const std::string result =
                document.valid ? "válido" : "registro " + record.key + ": " + document.message;
            std::printf("%s  %s  %s\n", document.id.c_str(), file.c_str(), result.c_str());
        }
        // Without this the next round would prepare and write the events of this record again.
        component.Eventos().Clear();
    }
    return allValid && prompt.count == 0 ? 0 : 1;
}

}  // namespace cli
