/*
 * Recovers the batches left open in a company's outbox, or prints the step recovery plans for each
 * of them. Both commands check the argument count, start the application and only then read the
 * company code, which comes from the build context of the started application. The recovering
 * command prints the report's lines and totals and returns 0 only when the report counts no
 * problems. The listing command returns 0 once it gets to its end, even with batches still open.
 */
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/fault_point_option.h"
#include "cli/options.h"
#include "cli/screen_command.h"
#include "payroll/outbox.h"
#include "screens/recovery.h"

namespace cli {

namespace {

constexpr const char* startArguments =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

// The application of the eight start arguments, once they are all there.
std::unique_ptr<shell::Application> started(const Options& options, const CommandContext& context,
                                            const std::string& usage) {
    // Checked before the start, so a call with too few or too many arguments ends with the usage
    // text and no application is created.
    if (options.positional().size() != 8) throw std::runtime_error("uso: esocial-cli " + usage);
    return startedApplication(context, options.positional());
}

screens::ReceiptInputs companyInputs(shell::Application& application) {
    const builders::BuildContext current = application.buildContext();
    screens::ReceiptInputs inputs;
    inputs.companyCode = current.companyCode;
    inputs.consolidationFlag = current.consolidationFlag;
    return inputs;
}

// "dd/mm/aaaa hh:nn:ss" of the outbox's "yyyymmdd hh:nn:ss".
std::string shown(const std::string& moment) {
    // Text of any other length is returned as it stands. "20240305 14:07:09" becomes "05/03/2024
    // 14:07:09": the last substr starts at the space, so the separator comes along with the time.
    if (moment.size() != 17) return moment;
    return moment.substr(6, 2) + "/" + moment.substr(4, 2) + "/" + moment.substr(0, 4) +
           moment.substr(8);
}

}  // namespace

int runRecoverCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    const std::string usage = std::string("recuperar ") + startArguments + " [--esperar SEGUNDOS]";
    const Options options(arguments, {"--esperar"}, {});
    std::chrono::seconds longest{0};
    if (const auto seconds = options.value("--esperar")) {
        // std::stol throws for text that does not start with a number and for one too large to
        // hold; both end in the same message. Without the option the wait stays at zero.
        try {
            longest = std::chrono::seconds(std::stol(*seconds));
        } catch (const std::exception&) {
            throw std::runtime_error("--esperar espera um número de segundos: " + *seconds);
        }
    }
    // The session and the component used below belong to this application. It is declared before
    // recovery and so is destroyed after it.
    const auto application = started(options, context, usage);
    payroll::PayrollSession& session = application->mainScreen().session();
    screens::Recovery recovery(application->component(), session, companyInputs(*application),
                               faultPointFromEnvironment());
    const screens::RecoveryReport report = recovery.run({longest, {}});
    for (const std::string& line : report.lines) std::puts(line.c_str());
    std::printf(
        "Recuperação: %zu reenviados, %zu protocolos gravados, %zu com recibos, "
        "%zu em processamento, %zu danificados, %zu falhas, %zu com outra sessão.\n",
        report.reposted, report.logged, report.receipted, report.processing, report.damaged,
        report.failed, report.heldElsewhere);
    return report.problems() == 0 ? 0 : 1;
}

int runOutboxStateCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context) {
    const std::string usage = std::string("situacao ") + startArguments;
    const Options options(arguments, {}, {});
    const auto application = started(options, context, usage);
    payroll::Outbox outbox(application->mainScreen().session());
    const std::string company = companyInputs(*application).companyCode;

    std::map<std::string, std::size_t> perState;
    // A state seen for the first time starts at zero, so batches in states X, Y and X give X 2 and
    // Y 1. The map also keeps the printed states in sorted order.
    for (const payroll::OutboxBatch& batch : outbox.summaries(company)) ++perState[batch.state];
    std::printf("Fila de saída da empresa %s\n", company.c_str());
    if (perState.empty()) std::puts("Nenhum lote registrado.");
    for (const auto& [state, count] : perState) std::printf("  %-12s %zu\n", state.c_str(), count);

    const std::vector<payroll::OutboxBatch> open = outbox.openBatches(company);
    // The return also protects front() below, which needs at least one batch.
    if (open.empty()) {
        std::puts("Nada a recuperar.");
        return 0;
    }
    // Taking the first element as the oldest relies on openBatches giving the batches in order of
    // age.
    const payroll::OutboxBatch& oldest = open.front();
    std::printf("Mais antigo aguardando: %s, de %s (%s)\n", screens::batchName(oldest).c_str(),
                shown(oldest.createdAt).c_str(), oldest.state.c_str());
    std::puts("A recuperação faria:");
    for (const payroll::OutboxBatch& batch : open) {
        // The document is read only where recovery would post it.
        const auto whole =
            batch.state == payroll::outbox_state::toSend ? outbox.find(batch.number) : std::nullopt;
        // A batch in another state, or one that find does not return, is described from its listed
        // entry.
        std::printf("  %s: %s\n", screens::batchName(batch).c_str(),
                    screens::plannedRecovery(whole ? *whole : batch).c_str());
    }
    return 0;
}

}  // namespace cli
