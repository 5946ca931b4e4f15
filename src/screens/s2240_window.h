#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "builders/build_context.h"
#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"
#include "screens/batch_outbox.h"
#include "screens/block_plan.h"
#include "screens/record_grid.h"
#include "screens/s2240_receipts.h"
#include "screens/send_run.h"

namespace screens {

// The filters of the S-2240 window: worker codes cod1 ... cod2 (up to 6 characters) and, in
// generate-only mode, role codes fun1 ... fun2 (up to 3), bounds included, compared as text;
// an empty bound does not limit. The order box ordem: "Por Registro" or "Por Função".
struct S2240Filters {
    std::string cod1, cod2, fun1, fun2;
    bool byRole = false;

    bool passesWorker(const std::string& code) const;
    bool passes(const std::string& code, const std::string& role) const;
};

// The record grid consulta of the window: one row per pending worker — code, "NAME (role)", last
// protocol, its "dd/mm/yyyy hh:nn:ss", receipt and the worker's block number — and, in a cell the
// grid does not show, the worker's role code.
class S2240Records : public RecordGrid {
  public:
    static constexpr std::size_t Block = Mark;
    static constexpr std::size_t Role = columnCount;

    S2240Records();
    Row& add(const std::string& code, const std::string& name, const std::string& role);
};

// The return grid retorno of the "Log" page.
struct ReturnGrid {
    static constexpr std::size_t columnCount = 10;
    enum Column : std::size_t {
        Block,
        FirstCode,
        LastCode,
        Answer,
        Protocol,
        ProcessedAt,
        Result,
        Receipt,
        Hash,
        Description
    };
    using Row = std::array<std::string, columnCount>;

    std::array<std::string, columnCount> headings{
        "LOTE",      "REGISTRO INICIAL", "REGISTRO FINAL", "RETORNO", "PROTOCOLO",
        "DATA/HORA", "RESPOSTA",         "RECIBO",         "HASH",    "DESCRIÇÃO"};
    std::vector<Row> rows;
};

// What the "Resultado" dialog (TT_con_detalhes) shows of a return row.
struct ResultDetail {
    std::string registro, retorno, protocolo, dataHora, resposta, recibo, hash, mensagem;
};

// How the window's run ended.
struct S2240Outcome {
    bool finished = false;
    bool stopped = false;
    std::string error;
    std::size_t blocks = 0;      // blocks generated or sent
    std::size_t refused = 0;     // blocks the service did not take
    std::size_t notBuilt = 0;    // workers without an event
    std::size_t passedOver = 0;  // workers in an open batch, or with a receipt meanwhile
    std::size_t unanswered = 0;  // blocks posted without a complete answer (left in the outbox)
};

// The S-2240 window (TT_S2240) without its widgets: the pending workers in blocks of 50, the
// run that builds one S-2240 per worker and writes the files of each block or sends each block
// as one batch through the outbox, the receipts, the consultation of a worker's protocol and
// the deletion of a protocol.
class S2240Window {
  public:
    // The context carries the company, consolidation flag, employer number and layout version;
    // the settings the mode and the send group chosen on the main window.
    S2240Window(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                builders::UserPrompt& prompt, builders::BuildContext context, RunSettings settings);

    RunMode mode() const { return settings_.mode; }
    // The caption of the action button enviar_agora.
    std::string actionCaption() const;

    // Reads the pending workers into the record grid, plans the blocks and shows each worker's
    // last protocol.
    void load();
    // "Gerar Agora" / "Enviar Agora": every block, each generated to files or sent.
    S2240Outcome run();
    // "Buscar Recibo": consults every protocol shown without a receipt and records the receipts
    // of its workers, paired by event Id with the workers the outbox kept.
    void fetchReceipts();
    // Double click on a record row: consults the worker's last protocol into the return grid.
    void consultWorker(std::size_t row);
    // Double click on a return row: what the detail dialog shows; none for a row without a
    // first column.
    std::optional<ResultDetail> detail(std::size_t returnRow) const;
    // "Excluir Protocolo": enabled for a selected row with a worker and without a receipt.
    bool canDeleteSelected() const;
    // Deletes every log row of the selected row's protocol (all the workers of its batch), frees
    // its workers in the outbox and loads the lists again.
    void deleteSelectedProtocol();

    bool canRun() const;
    bool canFetchReceipts() const;

    S2240Filters filters;
    S2240Records records;
    BlockPlan plan;
    ReturnGrid retorno;
    std::string resposta;   // the response text of the "Log" page
    std::string shownPage;  // "Registros" or "Log", as the last action left it

    std::function<void()> refreshCompanyAndCounters;
    std::function<void(std::size_t position, std::size_t count)> progress;
    std::function<bool()> stopRequested;
    FaultPoint faultPoint;

  private:
    void planBlocks();
    void showProtocols();
    // Builds the events of the block's workers that pass the filters; the number built.
    std::size_t buildBlock(const BlockRange& block, S2240Outcome& outcome);
    bool prepareEvents(const std::string& what, S2240Outcome& outcome);
    void sendBlock(std::size_t index, OutboxPost& post, S2240Outcome& outcome);
    void showSendReturn(std::size_t index, bool taken);
    void line(const std::string& text);

    esocial::TeSocialComponent& component_;
    payroll::PayrollSession& session_;
    builders::UserPrompt& prompt_;
    builders::BuildContext context_;
    RunSettings settings_;
};

}  // namespace screens
