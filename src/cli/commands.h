/*
 * Declares the entry points of the program's commands, which share one signature: arguments and
 * context in, exit status out. The exclusion, document and demo database commands, among others,
 * report bad arguments by throwing std::runtime_error, so a caller has to handle exceptions
 * besides the status.
 */
#pragma once

#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace cli {

// Where a command runs: the program's folder and the settings it reads by default.
struct CommandContext {
    std::string programFolder;
    // The counters and document commands build their shell::Application from this location.
    settings::SettingsLocation settings;
};

// Each command takes the arguments after its name and returns the process exit status.
int runCountersCommand(const std::vector<std::string>& arguments, const CommandContext& context);
// Leaves the context unused: the one positional argument names the database to create, and the
// qualification return is written beside it.
int runDemoDatabaseCommand(const std::vector<std::string>& arguments,
                           const CommandContext& context);
int runPendingCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runGenerateCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runSendCommand(const std::vector<std::string>& arguments, const CommandContext& context);
// Without --enviar it runs in generate mode and prints what was generated. Returns 1 when an
// exclusion it ran failed, though the remaining ones are still run.
int runExclusionCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runReceiptsCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runRecoverCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runOutboxStateCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runSentBatchesCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context);
int runBuildCommand(const std::vector<std::string>& arguments, const CommandContext& context);
// Returns 0 when the file holds at least one event and all are valid, otherwise 1, so a file
// without events counts as a failure. Valid documents are still written when others in the same
// file fail.
int runDocumentCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runSendBatchCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runConsultBatchCommand(const std::vector<std::string>& arguments,
                           const CommandContext& context);
int runIdentifiersCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context);
int runDownloadCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runConsultProtocolCommand(const std::vector<std::string>& arguments,
                              const CommandContext& context);
int runDownloadEventsCommand(const std::vector<std::string>& arguments,
                             const CommandContext& context);
int runAnswerCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runSettingsCommand(const std::vector<std::string>& arguments, const CommandContext& context);
int runS2240ImportCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context);
int runS2240Command(const std::vector<std::string>& arguments, const CommandContext& context);
// Needs --competencia besides the eight start arguments and throws without it. A conference
// without rows still returns 0.
int runS1200ConferenceCommand(const std::vector<std::string>& arguments,
                              const CommandContext& context);
// Prints employees while the search is still running; finding none is not an error and returns 0.
int runPendingEmployeesCommand(const std::vector<std::string>& arguments,
                               const CommandContext& context);
int runQualificationFileCommand(const std::vector<std::string>& arguments,
                                const CommandContext& context);
int runQualificationReturnCommand(const std::vector<std::string>& arguments,
                                  const CommandContext& context);
int runQualificationReportCommand(const std::vector<std::string>& arguments,
                                  const CommandContext& context);

}  // namespace cli
