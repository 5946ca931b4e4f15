#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/build_context.h"
#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"
#include "screens/batch_outbox.h"
#include "screens/record_grid.h"
#include "screens/send_run.h"

namespace screens {

// An event the exclusion screen offers in exc_evento, with the description exc_desc shows.
struct ExcludableEvent {
    std::string_view code;
    std::string_view description;
};
const std::vector<ExcludableEvent>& excludableEvents();

// The grid consulta3: one row per logged send of the event that has a receipt — REGISTRO
// (PR_COD), NOME, the protocol (not shown), DATA, RECIBO and the status (PR_STATUS) — and, in
// cells the grid does not show, the first and last worker code of a block (PR_COD_I, PR_COD_F).
class ExclusionList : public RecordGrid {
  public:
    enum HiddenColumn : std::size_t { FirstCode = columnCount, LastCode };
    static constexpr std::size_t cellCount = LastCode + 1;

    ExclusionList() = default;
    Row& addRow();
};

// The selection line: event exc_item1, code exc_cod, status exc_status, the worker box exc_func
// with the receipts exc_recibo beside it, and the receipt shown (exc_item2).
struct ExclusionSelection {
    static constexpr std::string_view everyWorker = "<todos>";

    std::string event;
    std::string code;
    std::string status;
    std::vector<std::string> workers;
    std::vector<std::string> receipts;
    std::optional<std::size_t> chosenWorker;
    bool workerBoxEnabled = false;
    std::string receipt;

    bool rowChosen() const { return !event.empty() && !code.empty(); }
};

// The interactive exclusion group: "Cpf" (avu_cod) and "Nº Recibo" (avu_rec).
struct InteractiveExclusion {
    static constexpr std::size_t cpfLength = 11;
    static constexpr std::size_t receiptLength = 23;

    std::string cpf;
    std::string receipt;
    std::string workerCode;  // of the worker found by the CPF
};

// The S-3000 exclusion screen (tela5): the sends of an event with a receipt since a day, one of
// them chosen (and, for S-1200 and S-1210, one worker of its block or all of them), and one
// S-3000 built per worker. Generate-only mode writes the documents to files; the send mode sends
// each S-3000 in a batch of its own through the outbox, like the main run, and logs it in
// FOLESOCIAL_PROTOCOL (PR_REG "S-3000", PR_COD the worker, PR_COD_I and PR_COD_F the excluded
// event), where "Buscar Recibo de Entrega" finds it. The interactive exclusion does the same for
// a worker's CPF and a receipt typed.
class ExclusionScreen {
  public:
    ExclusionScreen(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                    builders::UserPrompt& prompt, builders::BuildContext context,
                    RunSettings settings);

    // Opening: "Desde:" today, no event chosen, the list, the selection line and the
    // interactive group empty.
    void open(const std::tm& today);
    // "Gerar Agora" or "Enviar Agora", after the mode.
    std::string_view actionCaption() const;

    // exc_evento and exc_data: each choice loads the list again.
    void chooseEvent(const std::string& event);
    void changeSince(const std::tm& since);
    // Loads the list of the event since the day, the first row selected.
    void load();
    // A click on a row of the list fills the selection line (nothing for a row without receipt).
    void chooseRow(std::size_t index);
    // A worker (or "<todos>") chosen in the worker box shows the receipt beside it.
    void chooseWorker(std::size_t position);
    // "Enviar Agora" / "Gerar Agora": one S-3000 per worker chosen.
    RunOutcome run();

    // "Cpf" left: the worker of the company with that CPF, or "Funcionario não existe.".
    void leaveCpf(const std::string& cpf);
    // "Nº Recibo" changed.
    void typeReceipt(const std::string& receipt);
    // "Excluir" is enabled with a receipt of 23 characters, a CPF and a row chosen.
    bool canExclude() const;
    // "Excluir": one S-3000 of the chosen row's event for the CPF and the receipt typed.
    RunOutcome exclude();

    const std::string& event() const { return event_; }
    const std::string& description() const { return description_; }
    const std::tm& since() const { return since_; }

    ExclusionList list;
    ExclusionSelection selection;
    bool actionEnabled = false;  // exc_enviar_agora
    InteractiveExclusion interactive;
    MessageArea memos;
    // The protocol of the last S-3000 the service took ("" when none): the last-protocol holder.
    std::string lastProtocol;
    // RefreshCompanyAndCounters of the main screen, at the end of a run.
    std::function<void()> refreshCompanyAndCounters;
    // The waiting picture, shown (true) while the list loads and hidden (false) after.
    std::function<void(bool shown)> waiting;
    // Before each S-3000: its position (from 1) and how many the run builds.
    std::function<void(std::size_t position, std::size_t count)> progress;
    FaultPoint faultPoint;

  private:
    struct Exclusion {
        std::string workerCode;
        std::string receipt;
        std::string cpf;  // the interactive exclusion names the worker by the CPF typed
        std::optional<std::size_t> position;  // in the worker box
    };
    RunOutcome excludeEach(const std::vector<Exclusion>& exclusions);
    // Builds one S-3000 and writes it, or sends it and logs it; false when the run must end.
    bool excludeOne(const Exclusion& exclusion, std::optional<OutboxPost>& post,
                    RunOutcome& outcome);
    void send(const Exclusion& exclusion, OutboxPost& post, RunOutcome& outcome);
    void clearSelection();

    esocial::TeSocialComponent& component_;
    payroll::PayrollSession& session_;
    builders::UserPrompt& prompt_;
    builders::BuildContext context_;
    RunSettings settings_;
    std::string event_;
    std::string description_;
    std::tm since_{};
};

}  // namespace screens
