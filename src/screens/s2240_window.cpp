/*
 * Lists the workers whose S-2240 is still pending, cuts the list into blocks, generates or sends
 * one batch per block and later looks up the receipts. load fills the record grid, and planBlocks
 * derives the block grid from it; from then on rows are addressed by position, so both must come
 * from the same load. run takes each block through the component's event container: build,
 * prepare, then save or post through the outbox. fetchReceipts and consultWorker start from the
 * protocols shown in the records and put what they find in retorno and resposta.
 */
#include "screens/s2240_window.h"

#include <algorithm>
#include <exception>
#include <set>
#include <thread>
#include <utility>

#include "builders/builder.h"
#include "builders/built_documents.h"
#include "builders/conversions.h"
#include "builders/dispatch.h"
#include "builders/worker_codes.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/answer_lines.h"
#include "screens/last_protocols.h"
#include "screens/recovery.h"

namespace screens {

namespace {

// The categories whose workers have working conditions to declare.
constexpr std::string_view pendingSql =
    "SELECT FP_COD, FP_NOM, FP_FUN FROM FOLFUNCI WHERE F_S2240_STA = 0 AND FP_CAT IN ('101', "
    "'103', '105')";

// consultWorker writes each occurrence of the worker's event in the eighth column.
constexpr std::size_t occurrenceColumn = 7;

// The container is empty again after every block, whatever happened to it.
struct ContainerClearing {
    esocial::TEventos& eventos;
    // Runs on a continue and on an exception too. Without it the next block's batch would also
    // carry the events left here, and buildBlock's count would be wrong.
    ~ContainerClearing() { eventos.Clear(); }
};

}  // namespace

// Both limits are inclusive and an empty one is open. The comparison is by text, not by number:
// with limits "0010" and "0020", "0015" passes and "15" does not.
bool S2240Filters::passesWorker(const std::string& code) const {
    return (cod1.empty() || code >= cod1) && (cod2.empty() || code <= cod2);
}

// The worker has to lie in both ranges; the role range follows the same rules as the code range.
bool S2240Filters::passes(const std::string& code, const std::string& role) const {
    return passesWorker(code) && (fun1.empty() || role >= fun1) && (fun2.empty() || role <= fun2);
}

S2240Records::S2240Records() : RecordGrid("S-2240") {}

RecordGrid::Row& S2240Records::add(const std::string& code, const std::string& name,
                                   const std::string& role) {
    Row& row = nextEmptyRow();
    // Writing row[Role] needs Role + 1 cells, so the row is widened before any cell is filled.
    row.resize(Role + 1);
    row[Key] = code;
    // The role goes into the text for display and into its own cell for buildBlock, which filters
    // by it.
    row[Text] = name + " (" + role + ")";
    row[Role] = role;
    return row;
}

S2240Window::S2240Window(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                         builders::UserPrompt& prompt, builders::BuildContext context,
                         RunSettings settings)
    : component_(component),
      session_(session),
      prompt_(prompt),
      context_(std::move(context)),
      settings_(std::move(settings)) {}

std::string S2240Window::actionCaption() const {
    return settings_.mode == RunMode::Generate ? "Gerar Agora" : "Enviar Agora";
}

void S2240Window::load() {
    records = S2240Records();
    retorno.rows.clear();
    resposta.clear();
    // A consolidated context lists the pending workers of every company. The :company placeholder
    // is then absent from the text, so the bind below depends on the same condition.
    const bool byCompany = !context_.consolidated();
    // Of the filters only the order is applied here. The code and role ranges do not shorten the
    // list or change the blocks; buildBlock applies them later, so a block can yield fewer events
    // than it has rows.
    payroll::Query query(session_,
                         std::string(pendingSql) + (byCompany ? " AND FP_EMP = :company" : "") +
                             (filters.byRole ? " ORDER BY FP_FUN, FP_COD" : " ORDER BY FP_COD"));
    if (byCompany) query.bind(context_.companyCode);
    for (const payroll::Record& worker : query.records()) {
        // The codes are trimmed because they are later compared for equality with the codes kept
        // in the log and in the outbox.
        records.add(builders::trimmed(worker.text("FP_COD")),
                    builders::trimmed(worker.text("FP_NOM")),
                    builders::trimmed(worker.text("FP_FUN")));
    }
    // The blocks must exist before showProtocols, which fills the protocol cells of both grids.
    planBlocks();
    showProtocols();
}

void S2240Window::planBlocks() {
    // Every worker gets a block: a list of more than 30 blocks is planned whole.
    plan = BlockPlan();
    // The count is used as a range of positions from 0, so the filled rows have to be the first
    // ones of the grid.
    const std::size_t count = records.filledRows().size();
    for (std::size_t first = 0; first < count; first += BlockPlan::blockSize) {
        // The last position is inclusive and the final block may be short: if blockSize were 50,
        // 120 workers would give 0-49, 50-99 and 100-119. With no workers the loop is not entered,
        // so the subtraction never starts from 0.
        const std::size_t last = std::min(first + BlockPlan::blockSize, count) - 1;
        plan.blocks.push_back({first, last});
        // Taken after the push, so the numbers shown start at 1 while positions in plan.blocks
        // start at 0.
        const std::string number = std::to_string(plan.blocks.size());
        // The grid row is added together with its range, so one index serves both lists.
        // showProtocols and sendBlock depend on that.
        plan.grid.rows.push_back(
            {number, records.row(first)[RecordGrid::Key], records.row(last)[RecordGrid::Key]});
        // By position, not by code: a list by role does not keep codes in order.
        for (std::size_t row = first; row <= last; ++row)
            records.row(row)[S2240Records::Block] = number;
    }
}

void S2240Window::showProtocols() {
    const LastProtocols log(session_, context_.companyCode, std::string(s2240Event));
    for (std::size_t index = 0; index < records.rows().size(); ++index) {
        RecordGrid::Row& row = records.row(index);
        // The grid may hold blank rows, which have no worker to look up.
        if (row[RecordGrid::Key].empty()) continue;
        const ShownProtocol* shown = log.find(row[RecordGrid::Key], "");
        if (shown == nullptr) continue;
        row[RecordGrid::Protocol] = shown->protocol;
        row[RecordGrid::SentAt] = shown->sentAt;
        row[RecordGrid::Receipt] = shown->receipt;
    }
    // A block row shows the protocol of its first worker that has one.
    for (std::size_t index = 0; index < plan.blocks.size(); ++index) {
        BlockGrid::Row& block = plan.grid.rows[index];
        // The search stops at the first protocol found, so a block whose workers went out in
        // different batches shows just one of them.
        for (std::size_t row = plan.blocks[index].first; row <= plan.blocks[index].last; ++row) {
            const RecordGrid::Row& record = records.row(row);
            if (record[RecordGrid::Protocol].empty()) continue;
            block[BlockGrid::Protocol] = record[RecordGrid::Protocol];
            block[BlockGrid::ReceivedAt] = record[RecordGrid::SentAt];
            block[BlockGrid::Receipt] = record[RecordGrid::Receipt];
            break;
        }
    }
}

// The list is filled from the top, so a blank first key means there is nothing to run. The grid
// must have at least one row, even if blank.
bool S2240Window::canRun() const { return !records.rows().front()[RecordGrid::Key].empty(); }

// A row counts once it has a send moment and no receipt, whether or not it shows a protocol;
// fetchReceipts then consults just the rows that have one.
bool S2240Window::canFetchReceipts() const {
    return std::any_of(records.rows().begin(), records.rows().end(), [](const auto& row) {
        return !row[RecordGrid::SentAt].empty() && row[RecordGrid::Receipt].empty();
    });
}

void S2240Window::line(const std::string& text) { resposta += text + "\n"; }

// Returns the number of events in the container, not of workers tried, so the container must be
// empty on entry; run sees to that with ContainerClearing. A worker who fails is reported and
// counted, and the rest of the block goes on.
std::size_t S2240Window::buildBlock(const BlockRange& block, S2240Outcome& outcome) {
    const builders::Builder build = builders::dispatchRow(s2240Event).builder;
    payroll::Outbox outbox(session_);
    for (std::size_t index = block.first; index <= block.last; ++index) {
        const RecordGrid::Row& row = records.row(index);
        const std::string& code = row[RecordGrid::Key];
        // A worker outside the filters is left out silently: no line in the log and no count in
        // the outcome.
        if (!filters.passes(code, row[S2240Records::Role])) continue;
        // Generating files claims nobody, so the check is for sends alone. It is an early check: a
        // claim made after it still surfaces as SourceClaimed in sendBlock.
        if (settings_.mode == RunMode::Send) {
            // Another batch (maybe of another session) is sending the worker now.
            if (const auto open = outbox.claimOf(
                    payroll::sourceKey(context_.companyCode, std::string(s2240Event), "", "", code,
                                       currentEnvironment(component_)))) {
                line("Registro " + code + " não enviado: o lote " + std::to_string(*open) +
                     " ainda aguarda o resultado do eSocial.");
                ++outcome.passedOver;
                continue;
            }
        }
        records.select(index);
        // The builder receives no worker argument; it gets the code through the context, so this
        // must be set before each build.
        context_.recordKey = code;
        // These two exceptions concern one worker and leave the block going. Any other, such as a
        // database error, passes up to run and ends the whole run.
        try {
            build(context_, session_, component_.Eventos());
        } catch (const builders::ConversionError& error) {
            prompt_.message(error.forRecord(code));
            ++outcome.notBuilt;
        } catch (const builders::BuildRefused& refused) {
            prompt_.message(builders::workerRecordName(code) + ": " + refused.what());
            ++outcome.notBuilt;
        }
    }
    return component_.Eventos().Count();
}

// Drops the events that cannot be prepared, so that one bad event does not keep the rest of the
// block from going out. Returns false when none is left, and run then skips the block.
bool S2240Window::prepareEvents(const std::string& what, S2240Outcome& outcome) {
    esocial::TEventos& eventos = component_.Eventos();
    for (esocial::TeSocialEvento* event : eventos.events()) {
        // An empty result means the event is ready; otherwise it holds the reason, shown with the
        // worker named by Origem.
        const auto refused = builders::prepareEvent(*event);
        if (!refused) continue;
        prompt_.message(what + ", " + builders::workerRecordName(event->Origem) + ": " + *refused);
        ++outcome.notBuilt;
        eventos.remove(*event);
    }
    return eventos.Count() > 0;
}

S2240Outcome S2240Window::run() {
    S2240Outcome outcome;
    resposta.clear();
    retorno.rows.clear();
    // Stays empty when generating. It is dereferenced only for sendBlock, which the Generate
    // branch never reaches.
    std::optional<OutboxPost> post;
    try {
        if (settings_.mode == RunMode::Send) {
            ReceiptInputs inputs{context_.companyCode, context_.consolidationFlag};
            // Recovery comes before the first block because a batch still open from an earlier run
            // would make buildBlock pass its workers over.
            const RecoveryReport report = Recovery(component_, session_, inputs, faultPoint).run();
            for (const std::string& text : report.lines) line(text);
            post.emplace(component_, session_, faultPoint);
        }
        for (std::size_t index = 0; index < plan.blocks.size(); ++index) {
            // The stop is asked for between blocks only, so a block already started is built and
            // sent to its end.
            if (stopRequested && stopRequested()) {
                outcome.stopped = true;
                break;
            }
            // Reported before the block is built, so blocks that turn out empty advance the
            // progress too.
            if (progress) progress(index + 1, plan.blocks.size());
            plan.grid.selected = index;
            const std::string what = "Bloco " + std::to_string(index + 1);
            ContainerClearing clearing{component_.Eventos()};
            // Nothing built, for instance because the filters excluded the whole block: there is
            // no batch to send and the block is not counted.
            if (buildBlock(plan.blocks[index], outcome) == 0) continue;
            if (!prepareEvents(what, outcome)) continue;
            if (settings_.mode == RunMode::Generate) {
                component_.Eventos().SaveAll();
                line("XML Gerado com Sucesso!");
                ++outcome.blocks;
                continue;
            }
            sendBlock(index, *post, outcome);
        }
    } catch (const std::exception& error) {
        outcome.error = error.what();
        prompt_.message(error.what());
        return outcome;
    }
    // Called after a stop as well, since blocks may already have been sent by then.
    if (refreshCompanyAndCounters) refreshCompanyAndCounters();
    if (outcome.stopped) return outcome;
    outcome.finished = true;
    const bool generated = settings_.mode == RunMode::Generate;
    prompt_.message(generated ? "XML Gerado com Sucesso!" : "Fim da transmissão");
    // Generating leaves the shown page as it was.
    if (!generated) shownPage = "Log";
    return outcome;
}

// Posts the prepared container as one batch. There are three ways out: claimed by another batch,
// left without an answer, or answered. Only the last touches the grids and counts in
// outcome.blocks.
void S2240Window::sendBlock(std::size_t index, OutboxPost& post, S2240Outcome& outcome) {
    // Comes after prepareEvents has removed the refused events and before the post, so the saved
    // events are the ones sent.
    component_.SavePreparedEvents();
    const BlockGrid::Row& block = plan.grid.rows[index];
    payroll::OutboxBatch source;
    source.companyCode = context_.companyCode;
    source.event = std::string(s2240Event);
    source.block = static_cast<int>(index) + 1;
    // The codes are the ends of the planned block, including workers who were filtered out or
    // refused. The workers really sent come back in batch.eventWorkers.
    source.firstCode = block[BlockGrid::FirstKey];
    source.lastCode = block[BlockGrid::LastKey];
    source.group = settings_.sendGroup;
    payroll::OutboxBatch batch;
    try {
        batch = post.postContainer(std::move(source));
    } catch (const payroll::SourceClaimed& claimed) {
        line("Bloco " + block[BlockGrid::Number] + " não enviado: " + claimed.what());
        // Counts one for the whole block here, while buildBlock counts one for each worker it
        // passes over.
        ++outcome.passedOver;
        return;
    }
    // The batch still waiting to be sent after the post means no answer came. The grid rows keep
    // their old values, since there is no protocol or refusal to show.
    if (batch.state == payroll::outbox_state::toSend) {
        line("Bloco " + block[BlockGrid::Number] + ": o lote " + std::to_string(batch.number) +
             " ficou sem resposta do eSocial; a recuperação o envia de novo.");
        ++outcome.unanswered;
        return;
    }
    // Blocks the calling thread, and only after an answered batch; the two early returns above
    // skip the wait.
    std::this_thread::sleep_for(settings_.waitAfterSend);
    const bool taken = acceptedCode(batch.answerCode);
    showSendReturn(index, taken);
    // Must come before LastProtocols is read below, or the rows would show the previous send.
    post.settle(batch);
    // A refused block counts twice, here as answered and below as refused, so blocks minus refused
    // gives the blocks taken.
    ++outcome.blocks;
    if (!taken) ++outcome.refused;
    // Each worker sent shows the row just logged: the protocol (empty for a refused block) and
    // the moment it was written with.
    const LastProtocols log(session_, context_.companyCode, std::string(s2240Event));
    // Taken from the batch and not from the block's range, so workers filtered out, passed over or
    // not built keep what their rows showed.
    const std::set<std::string> sent(batch.eventWorkers.begin(), batch.eventWorkers.end());
    for (std::size_t row = plan.blocks[index].first; row <= plan.blocks[index].last; ++row) {
        RecordGrid::Row& record = records.row(row);
        if (!sent.count(record[RecordGrid::Key])) continue;
        if (const ShownProtocol* shown = log.find(record[RecordGrid::Key], "")) {
            record[RecordGrid::Protocol] = shown->protocol;
            record[RecordGrid::SentAt] = shown->sentAt;
            // The old receipt belongs to an earlier send. Left in place, it would make
            // fetchReceipts skip this row and never ask for the new one.
            record[RecordGrid::Receipt].clear();
        }
    }
}

// Shows the answer to the send just made. A taken block gives one return row with its protocol; a
// refused one gives a row per occurrence, or none when the answer lists no occurrence.
void S2240Window::showSendReturn(std::size_t index, bool taken) {
    const esocial::TRetEnvioLote& answer = component_.WebServices().EnvioLote.RetEnvioLote();
    BlockGrid::Row& block = plan.grid.rows[index];
    resposta += component_.WebServices().EnvioLote.TextoRetorno + "\n<.>\n";
    // The cells after these three start empty, and each return row below begins as a copy of this
    // one.
    const ReturnGrid::Row head{block[BlockGrid::Number], block[BlockGrid::FirstKey],
                               block[BlockGrid::LastKey]};
    if (taken) {
        ReturnGrid::Row row = head;
        row[ReturnGrid::Answer] =
            std::to_string(answer.status.cdResposta) + " - " + answer.status.descResposta;
        row[ReturnGrid::Protocol] = answer.dadosRecepcaoLote.protocoloEnvio;
        row[ReturnGrid::ProcessedAt] = shownMoment(answer.dadosRecepcaoLote.dhRecepcao);
        retorno.rows.push_back(row);
        block[BlockGrid::Protocol] = row[ReturnGrid::Protocol];
        block[BlockGrid::ReceivedAt] = row[ReturnGrid::ProcessedAt];
        block[BlockGrid::Status] = "Ok";
        return;
    }
    for (const auto& occurrence : answer.status.ocorrencias) {
        ReturnGrid::Row row = head;
        row[ReturnGrid::Answer] = std::to_string(occurrence.codigo) + " - " + occurrence.descricao;
        // A refused batch has no protocol, so the column carries the place of the error instead.
        row[ReturnGrid::Protocol] = occurrence.localizacao;
        retorno.rows.push_back(row);
    }
    // The protocol shown before belongs to an earlier batch: it must not pass for this one.
    block[BlockGrid::Protocol].clear();
    block[BlockGrid::ReceivedAt].clear();
    block[BlockGrid::Status] = "...";
}

// Consults each protocol still lacking a receipt and shows the answers. The database writes happen
// in recordS2240Receipts; this method repeats their effect in the grids without reloading the
// list.
void S2240Window::fetchReceipts() {
    retorno.rows.clear();
    resposta.clear();
    shownPage = "Registros";
    std::vector<std::string> protocols;
    for (const RecordGrid::Row& row : records.rows()) {
        const std::string& protocol = row[RecordGrid::Protocol];
        // A single row without a receipt is enough to consult its batch again, even if its
        // companions have theirs.
        if (protocol.empty() || !row[RecordGrid::Receipt].empty()) continue;
        // Workers of one batch share its protocol, so rows showing A, A, B, A lead to two
        // consultations, A and then B.
        if (std::find(protocols.begin(), protocols.end(), protocol) == protocols.end())
            protocols.push_back(protocol);
    }
    const ReceiptInputs inputs{context_.companyCode, context_.consolidationFlag};
    for (const std::string& protocol : protocols) {
        S2240Receipts found;
        try {
            found = recordS2240Receipts(component_, session_, protocol, inputs);
        } catch (const std::exception& error) {
            prompt_.message(error.what());
            return;
        }
        // This batch could not be consulted, so the component has no answer of its own to show;
        // the next protocol is still tried.
        if (found.batch.outcome == BatchReceipts::Outcome::NotConsulted) continue;
        const auto& answer = component_.WebServices().ConsultaLote.RetConsultaLote();
        line("Código/Mensagem: " + std::to_string(answer.status.cdResposta) + "  " +
             answer.status.descResposta);
        // A batch still in processing also comes this way. Its rows stay without a receipt, so a
        // later search asks for it again.
        if (!acceptedCode(answer.status.cdResposta)) {
            std::vector<std::string> lines;
            addOccurrenceLines(lines, answer.status.ocorrencias);
            for (const std::string& text : lines) line(text);
            continue;
        }
        line("Empresa: " + answer.ideEmpregador.nrInsc);
        line("Protocolo de Envio: " + protocol);
        for (const S2240EventResult& result : found.events) {
            const auto& event = *result.event;
            const auto& processing = event.processamento;
            const std::string answered =
                std::to_string(processing.cdResposta) + "  " + processing.descResposta;
            const std::string receipt = builders::trimmed(event.recibo.nrRecibo);
            ReturnGrid::Row row{};
            for (std::size_t index = 0; index < records.rows().size(); ++index) {
                const RecordGrid::Row& record = records.row(index);
                // An event without a known worker must not match the grid's blank rows, whose key
                // is empty too.
                if (record[RecordGrid::Key] == result.worker && !result.worker.empty())
                    row[ReturnGrid::Block] = record[S2240Records::Block];
            }
            // The return grid has columns for a range of codes; here each row is one worker, so
            // both ends are the same.
            row[ReturnGrid::FirstCode] = row[ReturnGrid::LastCode] = result.worker;
            row[ReturnGrid::Answer] = row[ReturnGrid::Result] = answered;
            row[ReturnGrid::Protocol] = protocol;
            row[ReturnGrid::ProcessedAt] = shownMoment(processing.dhProcessamento);
            row[ReturnGrid::Receipt] = receipt;
            row[ReturnGrid::Hash] = event.recibo.hash;
            retorno.rows.push_back(row);
            line(std::string(123, '-'));
            line("EVENTO: " + result.worker);
            line("  Resposta: " + answered);
            line("  Data/hora do Processamento: " + row[ReturnGrid::ProcessedAt]);
            line("  RECIBO");
            line("    nrRecibo: " + receipt);
            line("    hash....: " + event.recibo.hash);
            // The same test that decides what recordS2240Receipts writes, so the grids show a
            // receipt only where one was recorded.
            if (receipt.empty() || result.worker.empty()) continue;
            for (std::size_t index = 0; index < records.rows().size(); ++index) {
                RecordGrid::Row& record = records.row(index);
                if (record[RecordGrid::Key] == result.worker) record[RecordGrid::Receipt] = receipt;
            }
            for (BlockGrid::Row& block : plan.grid.rows) {
                // Each receipt overwrites the one before, so a block of several workers ends up
                // showing the last in the answer's order.
                if (block[BlockGrid::Protocol] == protocol) block[BlockGrid::Receipt] = receipt;
            }
        }
    }
    prompt_.message("Fim da Busca.");
}

// Shows the full answer for one worker, with its occurrences. It only reads: no receipt is written
// to the database or to the record grid, which is the work of fetchReceipts.
void S2240Window::consultWorker(std::size_t index) {
    const RecordGrid::Row& record = records.row(index);
    const std::string& code = record[RecordGrid::Key];
    if (code.empty()) return;
    // The return rows are replaced, but the log text is kept and added to.
    retorno.rows.clear();
    const std::string& protocol = record[RecordGrid::Protocol];
    // The outbox entry is needed twice: for the environment to consult under and, further down, to
    // find the worker's event in the answer.
    const auto kept = payroll::Outbox(session_).findByProtocol(protocol);
    const BatchEnvironment signedFor(component_,
                                     kept ? kept->environment : payroll::productionEnvironment);
    try {
        if (!component_.ConsultBatch(protocol)) return;
    } catch (const std::exception&) {
        return;
    }
    const auto& answer = component_.WebServices().ConsultaLote.RetConsultaLote();
    // Puts the row in the grid and each filled cell in the log as a line of its own. Callers may
    // give fewer cells than the row has; the rest stay empty.
    const auto add = [&](ReturnGrid::Row row) {
        for (const std::string& cell : row) {
            if (!cell.empty()) line(cell);
        }
        retorno.rows.push_back(std::move(row));
    };
    if (!acceptedCode(answer.status.cdResposta)) {
        for (const auto& occurrence : answer.status.ocorrencias) {
            add({code, std::to_string(occurrence.codigo) + " " + occurrence.descricao});
        }
        shownPage = "Log";
        return;
    }
    // The worker's own event, found by the Id the outbox kept for it; the first one of a batch
    // sent before the outbox knew its workers.
    const esocial::TRetEventosCollectionItem* own =
        answer.retornoEventos.empty() ? nullptr : &answer.retornoEventos.front();
    for (const auto& event : answer.retornoEventos) {
        const auto position = kept ? kept->eventIndex(builders::trimmed(event.Id)) : std::nullopt;
        if (position && *position < kept->eventWorkers.size() &&
            kept->eventWorkers[*position] == code)
            own = &event;
    }
    if (own != nullptr) {
        const auto& processing = own->processamento;
        // These seven cells fill positions 0 to 6 and leave the eighth, occurrenceColumn, for the
        // first occurrence.
        add({code, std::to_string(answer.status.cdResposta) + " - " + answer.status.descResposta,
             protocol, shownMoment(processing.dhProcessamento),
             std::to_string(processing.cdResposta) + " " + processing.descResposta,
             own->recibo.nrRecibo, own->recibo.hash});
        for (std::size_t n = 0; n < processing.ocorrencias.size(); ++n) {
            const auto& occurrence = processing.ocorrencias[n];
            const std::string text = std::to_string(occurrence.codigo) + " " + occurrence.descricao;
            // The first occurrence shares the row of the answer and the others get rows with just
            // the code and the text, so three occurrences make three rows. The first is logged by
            // hand because add had already run when its cell was filled.
            if (n == 0) {
                retorno.rows.back()[occurrenceColumn] = text;
                line(text);
            } else {
                ReturnGrid::Row row{code};
                row[occurrenceColumn] = text;
                add(row);
            }
        }
    }
    shownPage = "Log";
}

// Gives nothing for a position past the end or a row whose first cell is blank, so the caller can
// pass any selected position.
std::optional<ResultDetail> S2240Window::detail(std::size_t returnRow) const {
    if (returnRow >= retorno.rows.size() || retorno.rows[returnRow][0].empty()) return std::nullopt;
    const ReturnGrid::Row& row = retorno.rows[returnRow];
    return ResultDetail{row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7]};
}

// A worker with a receipt cannot be chosen for deletion; a row without a protocol can.
bool S2240Window::canDeleteSelected() const {
    const RecordGrid::Row& row = records.row(records.selectedRow());
    return !row[RecordGrid::Key].empty() && row[RecordGrid::Receipt].empty();
}

void S2240Window::deleteSelectedProtocol() {
    if (!canDeleteSelected()) return;
    const std::string protocol = records.row(records.selectedRow())[RecordGrid::Protocol];
    payroll::Outbox outbox(session_);
    try {
        session_.runWrite([&](soci::session&) {
            // Deletes by protocol, not by worker: the log rows of all the workers in that batch
            // go, not just the selected one. The outbox entry goes in the same transaction, so the
            // log and the claims cannot disagree.
            payroll::Query(session_,
                           "DELETE FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = :company AND PR_REG = "
                           ":event AND PR_PROTOCOL = :protocol")
                .bind(context_.companyCode)
                .bind(std::string(s2240Event))
                .bind(protocol)
                .execute();
            // The batch's workers may be sent again.
            if (!protocol.empty()) outbox.deleteInTransaction(protocol);
        });
    } catch (const std::exception& error) {
        // Nothing was deleted, so the grids still match the database and are not reloaded.
        prompt_.message(error.what());
        return;
    }
    // The whole list is read again because other rows, and the block row, may have shown the
    // deleted protocol.
    load();
}

}  // namespace screens
