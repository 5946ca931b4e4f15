#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "builders/build_context.h"
#include "builders/dispatch.h"
#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/outbox.h"
#include "payroll/payroll_session.h"
#include "screens/batch_outbox.h"
#include "screens/block_plan.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/receipts.h"

namespace screens {

// The message area of the working screen as the window shows it.
struct MessageArea {
    std::string MemoResp;                // the last answer as received; "XML Gerado com Sucesso!"
    std::vector<std::string> MemoDados;  // what each answer says, one line per entry
    std::vector<std::string> memoLog;    // the service calls' log and the run's own notes
    std::string shownTab;                // "Resposta" or "Log" once a run is over

    void clear();
};

// What a run is told besides its list.
struct RunSettings {
    RunMode mode = RunMode::Generate;
    int sendGroup = 1;  // 1 tables and initial events, 2 non-periodic, 3 periodic
    std::chrono::milliseconds waitAfterSend{3000};  // after each per-record send
};

// How a run ended.
struct RunOutcome {
    bool finished = false;  // went through to the end and showed its closing message
    bool stopped = false;   // the clerk asked it to stop between two batches
    std::string error;      // the message that ended it
    std::size_t batchesSent = 0;
    std::size_t batchesRefused = 0;    // answered with a code other than 201 and 202
    std::size_t batchesRecovered = 0;  // batches of earlier runs settled before this one
    std::size_t notBuilt = 0;          // records (or block workers) no event could be built for
    std::size_t passedOver = 0;        // still open in the outbox, or being sent by another session
    std::size_t unanswered = 0;        // posted without a complete answer: left in the outbox
    std::size_t receiptedMeanwhile = 0;  // got their receipt after the list was read
    std::size_t recoveryProblems = 0;    // batches of earlier runs recovery could not settle

    // Everything the run was asked to do was done.
    bool succeeded() const {
        return finished && batchesRefused == 0 && notBuilt == 0 && passedOver == 0 &&
               unanswered == 0 && recoveryProblems == 0;
    }
    // One line for the clerk: what went, and what did not.
    std::string summary() const;
};

// The generate-and-send run of the working screen (enviar_agora): every pending record, or
// every block of workers, built by the chosen builder and then written to files ("GA") or
// signed, sent as one batch of its own and logged in FOLESOCIAL_PROTOCOL ("GE"). A sending run
// first settles what earlier runs left open in the outbox (Recovery), and passes over the
// records whose batch is still open there: each goes once.
class SendRun {
  public:
    // The builder is the dispatch row of the chosen event, kept by reference; the context
    // carries what the window gives the builders, the run fills in the current record or block.
    SendRun(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
            builders::UserPrompt& prompt, const builders::DispatchRow& builder,
            builders::BuildContext context, RunSettings settings);

    // The records of the list from the start the send bar chose, each in a batch of its own;
    // rows without a key or with a receipt are passed over, and so is a record that got its
    // receipt or went into an open batch after the list was read (its receipt is then shown).
    RunOutcome runRecords(PendingList& records, const SendBar& bar);
    // The blocks of the plan from the start the send bar chose (S-1200, S-1210); of each block
    // only the workers without a receipt of the period and not in an open batch are built.
    RunOutcome runBlocks(PendingList& records, BlockPlan& plan, const SendBar& bar);

    MessageArea memos;
    // RefreshCompanyAndCounters of the main screen, at the end of a run.
    std::function<void()> refreshCompanyAndCounters;
    // Before each record or block: its position (from 1) and how many records or blocks the
    // list holds.
    std::function<void(std::size_t position, std::size_t count)> progress;
    // When the run has ended, finished or failed, before its closing message: the grids hold
    // what the run did, for the window to show them before the message.
    std::function<void()> ended;
    // Asked before each record or block; true ends the run there.
    std::function<bool()> stopRequested;
    // Told the fault points of each send, for the fault tests.
    FaultPoint faultPoint;

  private:
    // Recovery of the outbox before a sending run; false when the database failed it.
    bool recover(RunOutcome& outcome, std::optional<OutboxPost>& post);
    // Whether the record must not be built now: it got its receipt, or an open batch is sending
    // it, since the list was read. The row then shows the receipt, and the log says why.
    bool settledMeanwhile(RecordGrid::Row& row, const payroll::OutboxBatch& source,
                          const std::string& what, RunOutcome& outcome);
    // The block's rows that are still to go: without a receipt of the period (shown in the
    // grid when it came meanwhile) and not in an open batch.
    std::vector<std::pair<std::string, std::string>> rowsToSend(PendingList& records,
                                                                const BlockRange& block,
                                                                const std::string& periodCode,
                                                                RunOutcome& outcome);
    // A record not built now because another batch or session has it: the log says why.
    void passOver(const std::string& why, RunOutcome& outcome);
    bool buildEvents(const std::string& what, RunOutcome& outcome);
    // Writes, signs and validates the built events; one the layout refuses is left out, named
    // with its record (and worker), and the others go. False when none is left.
    bool prepareEvents(const std::string& what, RunOutcome& outcome);
    // Posts the built events through the outbox; none when another session claimed the record
    // first or no complete answer came (told in the log, counted in the outcome).
    std::optional<payroll::OutboxBatch> sendBatch(OutboxPost& post, payroll::OutboxBatch source,
                                                  const std::string& what, RunOutcome& outcome);
    payroll::OutboxBatch recordSource(const PendingList& records, const RecordGrid::Row& row) const;
    payroll::OutboxBatch blockSource(const PendingList& records, const BlockGrid::Row& row,
                                     int block) const;
    bool ShowSendReturn(RecordGrid::Row& row);
    bool ShowSendReturn(BlockGrid::Row& row, const std::string& firstKey);
    bool stopping(RunOutcome& outcome);
    // Ends a run that went through: counters, tab and closing message.
    void finish(RunOutcome& outcome);
    void fail(RunOutcome& outcome, const std::string& message);

    esocial::TeSocialComponent& component_;
    payroll::PayrollSession& session_;
    builders::UserPrompt& prompt_;
    const builders::DispatchRow& builder_;
    builders::BuildContext context_;
    RunSettings settings_;
};

}  // namespace screens
