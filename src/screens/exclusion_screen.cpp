/*
 * Turns a logged send, picked from a list, into one S-3000 document per worker, either saved as
 * XML or posted through the outbox. Control runs from load to chooseRow to chooseWorker, which
 * fill the shared selection, and then to run; the CPF route fills interactive instead and enters
 * through exclude, though it still needs a chosen row. Both routes meet in excludeEach, which
 * prepares sending once and calls excludeOne for each document, and that calls send when posting.
 * The context, the component's event container and the selection are reused from one document to
 * the next, so each step resets what it uses.
 */
#include "screens/exclusion_screen.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "builders/conversions.h"
#include "builders/dispatch.h"
#include "builders/worker_codes.h"
#include "payroll/connection_check.h"
#include "payroll/outbox.h"
#include "screens/answer_lines.h"
#include "screens/event_choice.h"
#include "screens/exclusion_queries.h"
#include "screens/recovery.h"

namespace screens {

namespace {

constexpr std::string_view exclusionEvent = "S-3000";

// The waiting picture is hidden again however the loading ends.
class Waiting {
  public:
    explicit Waiting(const std::function<void(bool)>& show) : show_(show) {
        if (show_) show_(true);
    }
    ~Waiting() {
        if (show_) show_(false);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

  private:
    // Held by reference, so the callback must outlive the guard; load meets this by passing a
    // member of the screen.
    const std::function<void(bool)>& show_;
};

}  // namespace

const std::vector<ExcludableEvent>& excludableEvents() {
    static const std::vector<ExcludableEvent> events{
        {"S-1200",
         "Remuneração do Trabalhador vinculado ao Regime Geral de Previdência Social - RGPS"},
        {"S-1202",
         "Remuneração do Trabalhador vinculado a Regime Próprio de Previdência Social - RPPS"},
        {"S-1207", "Benefícios Previdenciários - RPPS"},
        {"S-1210", "Pagamentos de Rendimentos do Trabalho"},
        {"S-1270", "Contratação de Trabalhadores Avulsos Não Portuários"},
        {"S-1280", "Informações Complementares aos Eventos Periódicos"},
        {"S-2200", "Admissão / Ingresso de Trabalhador"},
        {"S-2205", "Alteração de Dados Cadastrais do Trabalhador"},
        {"S-2206", "Alteração de Contrato de Trabalho"},
        {"S-2210", "Comunicação de Acidente de Trabalho"},
        {"S-2220", "Monitoramento da Saúde do Trabalhador"},
        {"S-2230", "Afastamento Temporário"},
        {"S-2240", "Condições Ambientais do Trabalho - Fatores de Risco"},
        {"S-2250", "Aviso Prévio"},
        {"S-2260", "Convocação para Trabalho Intermitente"},
        {"S-2298", "Reintegração"},
        {"S-2299", "Desligamento"},
        {"S-2300", "Trabalhador Sem Vínculo de Emprego/Estatutário - Início"},
        {"S-2306", "Trabalhador Sem Vínculo de Emprego/Estatutário - Alteração Contratual"},
        {"S-2399", "Trabalhador Sem Vínculo de Emprego/Estatutário - Término"},
        {"S-2400", "Cadastro de Beneficios Previdenciários - RPPS"},
    };
    return events;
}

ExclusionList::Row& ExclusionList::addRow() {
    // The row is widened to cellCount so that the hidden FirstCode and LastCode cells can be
    // indexed like the visible ones.
    Row& row = nextEmptyRow();
    row.resize(cellCount);
    return row;
}

ExclusionScreen::ExclusionScreen(esocial::TeSocialComponent& component,
                                 payroll::PayrollSession& session, builders::UserPrompt& prompt,
                                 builders::BuildContext context, RunSettings settings)
    : component_(component),
      session_(session),
      prompt_(prompt),
      context_(std::move(context)),
      settings_(std::move(settings)) {}

void ExclusionScreen::open(const std::tm& today) {
    since_ = today;
    event_.clear();
    description_.clear();
    list = ExclusionList();
    clearSelection();
    interactive = {};
    lastProtocol.clear();
}

std::string_view ExclusionScreen::actionCaption() const {
    return settings_.mode == RunMode::Generate ? "Gerar Agora" : "Enviar Agora";
}

void ExclusionScreen::chooseEvent(const std::string& event) {
    event_ = event;
    load();
}

void ExclusionScreen::changeSince(const std::tm& since) {
    since_ = since;
    if (!event_.empty()) load();
}

// The old list and selection are dropped before the database is touched, so a failing query cannot
// leave rows of the previous event on show. An event code outside the table gets an empty
// description but is still queried. Selecting the first row only marks it in the list: the
// selection line stays empty until chooseRow is called.
void ExclusionScreen::load() {
    const Waiting shown(waiting);
    const auto& events = excludableEvents();
    const auto found =
        std::find_if(events.begin(), events.end(),
                     [&](const ExcludableEvent& event) { return event.code == event_; });
    description_ = found == events.end() ? std::string() : std::string(found->description);
    list = ExclusionList();
    clearSelection();
    payroll::reconnectWhenLost(session_);
    addExcludableSends(session_, context_.companyCode, event_, since_, list);
    list.select(0);
}

// Clearing first means that an index past the end, a row without a receipt or a block without
// workers leaves nothing to run and the action disabled.
void ExclusionScreen::chooseRow(std::size_t index) {
    clearSelection();
    if (index >= list.rows().size()) return;
    list.select(index);
    const ExclusionList::Row& row = list.row(index);
    if (builders::trimmed(row[ExclusionList::Receipt]).empty()) return;
    selection.event = event_;
    selection.code = row[ExclusionList::Key];
    selection.status = row[ExclusionList::Mark];
    // Outside the block events the row's key is itself the worker code, so the box gets a single
    // entry, chosen at once, and stays disabled.
    if (!sentInBlocks(event_)) {
        selection.workers = {row[ExclusionList::Key]};
        selection.receipts = {row[ExclusionList::Receipt]};
        chooseWorker(0);
        return;
    }
    const auto workers =
        blockWorkerReceipts(session_, context_.companyCode, event_, row[ExclusionList::Key],
                            row[ExclusionList::FirstCode], row[ExclusionList::LastCode]);
    if (workers.empty()) return;
    selection.workers = {std::string(ExclusionSelection::everyWorker)};
    selection.receipts = {std::string(ExclusionSelection::everyWorker)};
    for (const auto& [worker, receipt] : workers) {
        selection.workers.push_back(worker);
        selection.receipts.push_back(receipt);
    }
    selection.workerBoxEnabled = true;
}

void ExclusionScreen::chooseWorker(std::size_t position) {
    if (position >= selection.workers.size()) return;
    selection.chosenWorker = position;
    selection.receipt = selection.receipts[position];
    actionEnabled = !builders::trimmed(selection.receipt).empty();
}

RunOutcome ExclusionScreen::run() {
    if (!selection.chosenWorker) {
        RunOutcome refused;
        refused.error = "Indique o Funcionário a Excluir.";
        prompt_.message(refused.error);
        return refused;
    }
    // Stays off after the run as well, until a row or worker is chosen again, so the same
    // exclusion is not started twice by a second click.
    actionEnabled = false;
    const std::size_t chosen = *selection.chosenWorker;
    const bool everyone = selection.workers[chosen] == ExclusionSelection::everyWorker;
    std::vector<Exclusion> exclusions;
    for (std::size_t position = everyone ? 1 : chosen;
         position < (everyone ? selection.workers.size() : chosen + 1); ++position) {
        exclusions.push_back(
            {selection.workers[position], selection.receipts[position], "", position});
    }
    return excludeEach(exclusions);
}

void ExclusionScreen::leaveCpf(const std::string& cpf) {
    interactive.cpf =
        builders::firstCharacters(builders::trimmed(cpf), InteractiveExclusion::cpfLength);
    // The code found for an earlier CPF is dropped before the lookup, so it can't be paired with
    // the new CPF. When no worker matches, the CPF is emptied too, which keeps canExclude false.
    interactive.workerCode.clear();
    if (interactive.cpf.empty()) return;
    const auto worker = workerWithCpf(session_, context_.companyCode, interactive.cpf);
    if (!worker) {
        interactive.cpf.clear();
        prompt_.message("Funcionario não existe.");
        return;
    }
    interactive.workerCode = *worker;
}

void ExclusionScreen::typeReceipt(const std::string& receipt) {
    interactive.receipt = builders::firstCharacters(receipt, InteractiveExclusion::receiptLength);
}

bool ExclusionScreen::canExclude() const {
    return interactive.receipt.size() == InteractiveExclusion::receiptLength &&
           !builders::trimmed(interactive.cpf).empty() && selection.rowChosen();
}

RunOutcome ExclusionScreen::exclude() {
    if (!canExclude()) return {};
    // The empty position tells excludeOne to leave the worker box alone, because this worker need
    // not be in it.
    return excludeEach({{interactive.workerCode, interactive.receipt, interactive.cpf, {}}});
}

// In Send mode the recovery of earlier batches runs before the outbox is opened for new ones, and
// a failure in either ends the run before any S-3000 is built. In Generate mode post stays empty
// and the database is not reconnected here.
RunOutcome ExclusionScreen::excludeEach(const std::vector<Exclusion>& exclusions) {
    memos.clear();
    RunOutcome outcome;
    std::optional<OutboxPost> post;
    if (settings_.mode == RunMode::Send) {
        try {
            payroll::reconnectWhenLost(session_);
            ReceiptInputs inputs;
            inputs.companyCode = context_.companyCode;
            inputs.consolidationFlag = context_.consolidationFlag;
            const RecoveryReport report = Recovery(component_, session_, inputs, faultPoint).run();
            memos.memoLog.insert(memos.memoLog.end(), report.lines.begin(), report.lines.end());
            outcome.batchesRecovered = report.logged + report.receipted;
            outcome.recoveryProblems = report.problems();
            post.emplace(component_, session_, faultPoint);
        } catch (const std::exception& error) {
            outcome.error = error.what();
            prompt_.message(outcome.error);
            return outcome;
        }
    }
    for (std::size_t index = 0; index < exclusions.size(); ++index) {
        if (progress) progress(index + 1, exclusions.size());
        // A failed document ends the run at once: the ones already handled stay counted, but the
        // counters are not refreshed, no summary is logged and finished is not set.
        if (!excludeOne(exclusions[index], post, outcome)) return outcome;
    }
    if (refreshCompanyAndCounters) refreshCompanyAndCounters();
    const bool generated = settings_.mode == RunMode::Generate;
    memos.shownTab = generated ? "Resposta" : "Log";
    if (!generated) memos.memoLog.push_back(outcome.summary());
    outcome.finished = true;
    prompt_.message(generated ? "XML Gerado com Sucesso!" : "Fim da transmissão");
    return outcome;
}

bool ExclusionScreen::excludeOne(const Exclusion& exclusion, std::optional<OutboxPost>& post,
                                 RunOutcome& outcome) {
    if (exclusion.position) {
        selection.chosenWorker = exclusion.position;
        selection.receipt = selection.receipts[*exclusion.position];
    }
    lastProtocol.clear();
    // The context is shared by all documents of the run, so each field that differs per worker is
    // overwritten or emptied here before building.
    context_.recordKey = exclusion.workerCode;
    context_.recordText.clear();
    // The row's code is passed just for block events, where it names the block rather than the
    // worker; otherwise it is left empty, the worker already being the record key.
    context_.exclusion = {selection.event, exclusion.receipt,
                          sentInBlocks(selection.event) ? selection.code : "", selection.status,
                          exclusion.cpf};
    esocial::TEventos& eventos = component_.Eventos();
    try {
        const std::size_t leftOut = builders::MontarEventos(builders::dispatchRow(exclusionEvent),
                                                            context_, session_, eventos, prompt_);
        // An empty container counts as at least one document not built, even when the builder
        // reports 0 left out; a report of 2 counts as 2.
        if (eventos.Count() == 0) {
            outcome.notBuilt += std::max<std::size_t>(leftOut, 1);
        } else if (settings_.mode == RunMode::Generate) {
            eventos.PrepareAll();
            eventos.SaveAll();
            memos.MemoResp += "XML Gerado com Sucesso!\n";
        } else {
            send(exclusion, *post, outcome);
        }
    } catch (const std::exception& error) {
        // The container belongs to the component and outlives this call, so it is emptied on
        // failure as on success; otherwise the next S-3000 would go out together with this one.
        eventos.Clear();
        outcome.error = error.what();
        prompt_.message(outcome.error);
        return false;
    }
    eventos.Clear();
    return true;
}

// Posts the document now in the component's container as a batch of its own. A claimed source or a
// missing answer is logged and counted, and the run goes on to the next worker; any other
// exception passes to excludeOne, which stops the run.
void ExclusionScreen::send(const Exclusion& exclusion, OutboxPost& post, RunOutcome& outcome) {
    const std::string what = "Exclusão do " + selection.event + " de " +
                             builders::workerRecordName(exclusion.workerCode);
    component_.PrepareEvents();
    payroll::OutboxBatch source;
    source.companyCode = context_.companyCode;
    source.event = std::string(exclusionEvent);
    source.code = exclusion.workerCode;
    source.firstCode = selection.event;
    source.lastCode = selection.event;
    source.group = settings_.sendGroup;
    payroll::OutboxBatch batch;
    try {
        batch = post.postContainer(std::move(source));
    } catch (const payroll::SourceClaimed& claimed) {
        memos.memoLog.push_back(what + " não enviada: o lote " +
                                std::to_string(claimed.holdingBatch()) +
                                " ainda aguarda o resultado do eSocial.");
        ++outcome.passedOver;
        return;
    }
    memos.MemoResp = component_.WebServices().EnvioLote.TextoRetorno;
    // A batch still in this state got no answer, so it is neither settled nor counted as sent, and
    // is left for the recovery.
    if (batch.state == payroll::outbox_state::toSend) {
        memos.memoLog.push_back(what + ": o lote " + std::to_string(batch.number) +
                                " ficou sem resposta do eSocial; a recuperação o envia de novo.");
        ++outcome.unanswered;
        return;
    }
    // Blocks the calling thread for the configured time before the answer is handled.
    std::this_thread::sleep_for(settings_.waitAfterSend);
    ++outcome.batchesSent;
    // Refused batches are counted among the sent ones too: three answers with one refusal give 3
    // sent and 1 refused. The protocol is kept only for an accepted batch, but both kinds are
    // settled below.
    if (addRecordSendLines(memos.MemoDados, component_.WebServices().EnvioLote.RetEnvioLote())) {
        lastProtocol = batch.protocol;
    } else {
        ++outcome.batchesRefused;
    }
    post.settle(batch);
}

void ExclusionScreen::clearSelection() {
    selection = {};
    actionEnabled = false;
}

}  // namespace screens
