/*
 * Asks the service about a batch by its protocol, or downloads events by ID or receipt number.
 * Each command checks its arguments, starts the application and calls a screen function with a
 * prompt that answers from the command line in place of input boxes. Without a result nothing more
 * is printed and a fixed failure status is returned. Otherwise the memos are printed and the
 * status comes from the answer held by the component's web service.
 */
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch_exit_status.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/screen_command.h"
#include "screens/service_queries.h"

namespace cli {

namespace {

constexpr const char* startArgumentsUsage =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

// Answers the screen's input boxes with what the command line gave, by their labels.
class AnsweringPrompt : public builders::UserPrompt {
  public:
    explicit AnsweringPrompt(std::map<std::string, std::string> answers)
        : answers_(std::move(answers)) {}

    void message(const std::string& text) override { std::puts(text.c_str()); }
    // The first parameter is ignored; the label alone selects the answer and must match the key
    // exactly. An unknown label gives no value, which differs from an answer that is empty text.
    std::optional<std::string> input(const std::string&, const std::string& label) override {
        const auto found = answers_.find(label);
        if (found == answers_.end()) return std::nullopt;
        return found->second;
    }

  private:
    std::map<std::string, std::string> answers_;
};

// The two memos of the message area: the answer document, then the summary lines.
void printMemos(const screens::ServiceQueryResult& shown) {
    std::puts(shown.memoResp.c_str());
    for (const std::string& line : shown.memoDados) std::puts(line.c_str());
}

}  // namespace

int runConsultProtocolCommand(const std::vector<std::string>& arguments,
                              const CommandContext& context) {
    const Options options(arguments, {}, {});
    const auto& positional = options.positional();
    // The protocol comes first, followed by the eight start arguments, so the start below begins
    // at the second element.
    if (positional.size() != 9) {
        throw std::runtime_error(
            std::string("informe o protocolo e os oito argumentos de início: esocial-cli "
                        "consultar-protocolo <protocolo> ") +
            startArgumentsUsage);
    }
    const auto application =
        startedApplication(context, {positional.begin() + 1, positional.end()});
    // The key has to be the label consultProtocol asks with; if one changes without the other, the
    // protocol is no longer found.
    AnsweringPrompt prompt({{"Protocolo", positional.front()}});
    const auto shown = screens::consultProtocol(application->component(), prompt);
    // Leaves before the component's answer is read, so the status does not depend on a query that
    // gave no result.
    if (!shown) return batchNotProcessed;
    printMemos(*shown);
    // Read after the query, from the object in which the component keeps the batch answer, and not
    // from the printed texts.
    return batchExitStatus(application->component().WebServices().ConsultaLote.RetConsultaLote());
}

int runDownloadEventsCommand(const std::vector<std::string>& arguments,
                             const CommandContext& context) {
    const Options options(arguments, {"--id", "--recibo"}, {});
    const auto& positional = options.positional();
    const std::string usage = std::string("esocial-cli baixar-eventos ") + startArgumentsUsage +
                              " --id ID | --recibo RECIBO";
    if (positional.size() != 8) {
        throw std::runtime_error("informe os oito argumentos de início: " + usage);
    }
    const auto id = options.value("--id");
    const auto receipt = options.value("--recibo");
    // One of the two is enough, and giving both is accepted.
    if (!id && !receipt) throw std::runtime_error("informe --id ou --recibo: " + usage);
    const auto application = startedApplication(context, positional);
    // An option not given is answered with empty text and not with no value. With only --id, "Por
    // ID" gets the ID and "Por Nr Recibo" an empty answer, so neither box goes unanswered.
    AnsweringPrompt prompt({{"Por ID", id.value_or("")}, {"Por Nr Recibo", receipt.value_or("")}});
    const auto shown = screens::downloadEvents(application->component(), prompt);
    if (!shown) return 1;
    printMemos(*shown);
    return answerExitStatus(
        application->component().WebServices().DownloadEventos.RetDownloadEvt().status);
}

}  // namespace cli
