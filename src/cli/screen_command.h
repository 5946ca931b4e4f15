#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "builders/build_context.h"
#include "cli/options.h"
#include "screens/pending_list.h"
#include "shell/application.h"

namespace cli {

// The period inputs of the periodic events (panel gr1200) as options: --competencia, --tipo
// (or --tipo-competencia), --data-pagamento, --data-13, --data-13-parcela1, --desoneracao,
// --substituicao, --percentual and --funcionario.
extern const std::set<std::string> periodOptions;

// The options every command over an event's pending list takes: the period inputs and the
// MP 936 inputs of the S-2206 list.
extern const std::set<std::string> pendingListOptions;

// The period inputs the options give, each checked as its field checks it; throws with a
// message for the user for a value the panel would not take.
builders::PeriodInputs periodInputs(const Options& options);

// The application created and started as the window starts it, on the eight start arguments.
std::unique_ptr<shell::Application> startedApplication(const CommandContext& context,
                                                       const std::vector<std::string>& start);

// A command that works on a screen of the window: "<command> <evento> <the eight start
// arguments> [options]". The application is created and started as the window starts it.
class ScreenCommand {
  public:
    // Throws with the command's usage when the event or a start argument is missing.
    ScreenCommand(const std::vector<std::string>& arguments, const CommandContext& context,
                  std::set<std::string> valued, std::set<std::string> flags,
                  std::string_view usage);

    const Options& options() const { return options_; }
    // The event as the clerk names it ("S-2200", "S-2230-Férias").
    const std::string& event() const { return options_.positional().front(); }
    shell::Application& application() { return *application_; }
    payroll::PayrollSession& session() { return application_->mainScreen().session(); }

    // The inputs of the event's pending list: the company and its consolidation, and what the
    // pending-list options give.
    screens::PendingListInputs pendingListInputs() const;
    builders::PeriodInputs periodInputs() const { return cli::periodInputs(options_); }

  private:
    Options options_;
    std::unique_ptr<shell::Application> application_;
};

// The grid as the window shows it: the title, the headings and one line per filled row, the
// cells separated by " | " (without the mark column unless a row has one).
void printGrid(const screens::RecordGrid& grid);

}  // namespace cli
