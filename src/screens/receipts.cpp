/*
 * Consults sent batches at the eSocial service and turns the answers into text lines or recorded
 * receipts. Each path first looks up what the outbox kept for the protocol, which gives the
 * environment to consult, the worker of each event and the list of events sent. ShowBatchResult
 * lists an answer and keeps a block's worker receipts; FetchBatchReceipts sorts the answer into an
 * outcome and hands the receipts over to be written in one transaction. RecordReceipts runs the
 * latter over the listed batches, and the receipt cell it fills in is what makes a later search
 * pass over a batch.
 */
#include "screens/receipts.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "builders/conversions.h"
#include "payroll/outbox.h"
#include "screens/answer_lines.h"
#include "screens/batch_outbox.h"
#include "screens/receipts_queries.h"

namespace screens {

namespace {

using esocial::TRetConsultaLote;
using esocial::TRetEventosCollectionItem;
using Lines = std::vector<std::string>;

// The batch's processing answer; null when the consultation failed (the component has logged
// why).
const TRetConsultaLote* consulted(esocial::TeSocialComponent& component,
                                  const std::string& protocol) {
    // A false return and an exception both end as null, so callers have a single failure case. The
    // answer belongs to the component; the caller only reads it.
    try {
        if (!component.ConsultBatch(protocol)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return &component.WebServices().ConsultaLote.RetConsultaLote();
}

// Totalizers that carry the receipt of the event they come from.
bool showsBaseReceipt(const esocial::TtotCollectionItem& totalizer) {
    // The null test comes first because both listing functions dereference evento once this
    // returns true.
    static constexpr std::array types{"S5001", "S5002", "S5011", "S5012"};
    return totalizer.evento != nullptr &&
           std::find(types.begin(), types.end(), totalizer.tipo) != types.end();
}

// Lists one event of a record that is not a block: response, occurrences, totalizers numbered from
// 0, then the receipt. The receipt lines are written even when the event was refused and they are
// blank.
void addRecordEvent(Lines& lines, const TRetEventosCollectionItem& event) {
    const auto& processing = event.processamento;
    lines.push_back(" - resposta : " + std::to_string(processing.cdResposta) + "  " +
                    processing.descResposta);
    lines.push_back(" - Data/hora do Processamento: " + shownMoment(processing.dhProcessamento));
    if (!processing.ocorrencias.empty()) {
        lines.push_back("Ocorrencias do Processamento");
        for (const auto& occurrence : processing.ocorrencias) {
            lines.push_back("   Código/Descrição: " + std::to_string(occurrence.codigo) + " " +
                            occurrence.descricao);
            lines.push_back("   TipoLocalização: " + std::to_string(occurrence.tipo) + " " +
                            occurrence.localizacao);
            lines.push_back(" ");
        }
    }
    for (std::size_t j = 0; j < event.tot.size(); ++j) {
        const auto& totalizer = event.tot[j];
        lines.push_back(" Tot " + std::to_string(j));
        lines.push_back("- Tipo: " + totalizer.tipo);
        if (showsBaseReceipt(totalizer)) {
            lines.push_back("   Id...........: " + totalizer.evento->evento().Id);
            lines.push_back("   nrRecArqBase.: " + totalizer.evento->nrRecArqBase());
        }
    }
    lines.push_back("Recibo");
    lines.push_back(" - nrRecibo: " + event.recibo.nrRecibo);
    lines.push_back(" - hash....: " + event.recibo.hash);
}

// The block counterpart of addRecordEvent: a ruled line and the worker's name open each event, and
// the totalizers are not numbered. The worker may be empty, when the outbox could not tell whose
// event it is.
void addWorkerEvent(Lines& lines, const TRetEventosCollectionItem& event,
                    const std::string& worker) {
    const auto& processing = event.processamento;
    lines.push_back(std::string(123, '-'));
    lines.push_back("FUNCIONÁRIO: " + worker);
    lines.push_back("  Resposta: " + std::to_string(processing.cdResposta) + "  " +
                    processing.descResposta);
    lines.push_back("  Data/hora do Processamento: " + shownMoment(processing.dhProcessamento));
    if (!processing.ocorrencias.empty()) {
        lines.push_back("  Ocorrencias do Processamento");
        for (const auto& occurrence : processing.ocorrencias) {
            lines.push_back("    Código/Descrição: " + std::to_string(occurrence.codigo) + " " +
                            occurrence.descricao);
            lines.push_back("    TipoLocalização: " + std::to_string(occurrence.tipo) + " " +
                            occurrence.localizacao);
        }
    }
    for (const auto& totalizer : event.tot) {
        lines.push_back("  Tipo: " + totalizer.tipo);
        if (showsBaseReceipt(totalizer)) {
            lines.push_back("    Id...........: " + totalizer.evento->evento().Id);
            lines.push_back("    nrRecArqBase.: " + totalizer.evento->nrRecArqBase());
        }
    }
    lines.push_back("  RECIBO");
    lines.push_back("    nrRecibo: " + event.recibo.nrRecibo);
    lines.push_back("    hash....: " + event.recibo.hash);
}

// The record each answered event belongs to: paired by its Id with the events the outbox kept
// for the batch. A batch sent before the outbox kept its events has records of its own only.
class AnsweredEvents {
  public:
    // The outbox is read once, here; the other methods work on that copy. When kept_ is empty,
    // each of them falls back to a fixed answer instead of failing.
    AnsweredEvents(payroll::PayrollSession& session, const std::string& protocol)
        : kept_(payroll::Outbox(session).findByProtocol(protocol)) {}

    // The tpAmb the batch was signed for: it is consulted there. A batch sent before the outbox
    // kept its environment went to production.
    int environment() const { return kept_ ? kept_->environment : payroll::productionEnvironment; }
    // A send to the restricted-production environment: its receipts mark nothing.
    bool trial() const { return environment() == payroll::restrictedProduction; }

    // The block worker of the event, empty for a record's event; none for an event the batch
    // did not send, or the worker of a block sent before the outbox knew them.
    std::optional<std::string> workerOf(const TRetEventosCollectionItem& event) const {
        if (!kept_) return std::string();
        const auto index = kept_->eventIndex(builders::trimmed(event.Id));
        // The size test covers a batch whose list of workers is shorter than its list of events.
        // None differs from an empty string here: FetchBatchReceipts drops an event without a
        // value but records one whose worker is empty.
        if (!index || *index >= kept_->eventWorkers.size()) return std::nullopt;
        return kept_->eventWorkers[*index];
    }

    // What the answer lacks of the events sent; empty when it has a result for each.
    std::string missingIn(const TRetConsultaLote& answer) const {
        // Without the kept events there is nothing to compare with, so the answer counts as
        // complete.
        if (!kept_) return {};
        std::size_t missing = 0;
        for (const std::string& id : kept_->eventIds) {
            // Events are matched by Id, not by position or number. With 3 events sent and 2 of
            // their Ids in the answer, missing is 1 and the text says "1 dos 3".
            const bool answered =
                std::any_of(answer.retornoEventos.begin(), answer.retornoEventos.end(),
                            [&](const auto& event) { return builders::trimmed(event.Id) == id; });
            if (!answered) ++missing;
        }
        if (missing == 0) return {};
        return "o eSocial não devolveu o resultado de " + std::to_string(missing) + " dos " +
               std::to_string(kept_->eventIds.size()) + " eventos enviados";
    }

  private:
    std::optional<payroll::OutboxBatch> kept_;
};

// A receipt number of blanks counts as none. This, not the response code, decides whether an event
// is treated as accepted when receipts are recorded.
bool hasReceipt(const TRetEventosCollectionItem& event) {
    return !builders::trimmed(event.recibo.nrRecibo).empty();
}

}  // namespace

std::vector<std::string> ShowBatchResult(esocial::TeSocialComponent& component,
                                         payroll::PayrollSession& session,
                                         const SentBatches& batches, const ReceiptInputs& inputs) {
    const SentBatches::Row& batch = batches.row(batches.selectedRow());
    if (builders::trimmed(batch[SentBatches::Protocol]).empty()) return {};
    const bool block = batches.isBlockEvent();
    const AnsweredEvents answered(session, batch[SentBatches::Protocol]);
    // Has to exist before the consultation and stay alive through it, because the batch is
    // consulted in the environment it was signed for.
    const BatchEnvironment signedFor(component, answered.environment());
    const TRetConsultaLote* answer = consulted(component, batch[SentBatches::Protocol]);
    if (answer == nullptr) return {};

    Lines lines;
    if (!block) lines.emplace_back();
    lines.push_back("Código/Mensagem: " + std::to_string(answer->status.cdResposta) + "  " +
                    answer->status.descResposta);
    // A batch that was not accepted shows its own occurrences and ends here, before any receipt is
    // collected.
    if (!acceptedCode(answer->status.cdResposta)) {
        addOccurrenceLines(lines, answer->status.ocorrencias);
        return lines;
    }
    lines.push_back("Empresa: " + answer->ideEmpregador.nrInsc);
    lines.push_back("Protocolo de Envio: " + answer->dadosRecepcaoLote.protocoloEnvio);
    std::vector<WorkerReceipt> receipts;
    for (std::size_t i = 0; i < answer->retornoEventos.size(); ++i) {
        const TRetEventosCollectionItem& event = answer->retornoEventos[i];
        if (!block) {
            addRecordEvent(lines, event);
            continue;
        }
        // Only 201 is hidden; an event answered 202 is still listed. The skip comes before the
        // receipt is collected, so with this filter on only the listed workers have receipts to
        // record.
        if (inputs.onlyRejected && event.processamento.cdResposta == 201) continue;
        // An event the outbox cannot pair is still listed, with a blank name, but the test on the
        // worker below keeps its receipt from being recorded.
        const std::string worker = answered.workerOf(event).value_or("");
        addWorkerEvent(lines, event, worker);
        if (!worker.empty() && hasReceipt(event)) {
            receipts.push_back({worker, event.recibo.nrRecibo});
        }
    }
    // For a record's event the list is empty and the call writes nothing. Receipts of a trial send
    // are shown only.
    if (!answered.trial()) insertWorkerReceipts(session, batches, batch, receipts, inputs);
    return lines;
}

BatchReceipts FetchBatchReceipts(esocial::TeSocialComponent& component,
                                 payroll::PayrollSession& session, SentBatches& batches,
                                 std::size_t index, const ReceiptInputs& inputs) {
    // Taken by reference because the row's receipt cell is filled in once the write has succeeded.
    SentBatches::Row& batch = batches.row(index);
    BatchReceipts result;
    const AnsweredEvents answered(session, batch[SentBatches::Protocol]);
    const BatchEnvironment signedFor(component, answered.environment());
    const TRetConsultaLote* answer = consulted(component, batch[SentBatches::Protocol]);
    // The outcome is still NotConsulted here, its default, and nothing has been written.
    if (answer == nullptr) return result;
    result.cdResposta = answer->status.cdResposta;
    // Tested before acceptedCode, so that a batch still being processed is told apart from one the
    // service turned down.
    if (result.cdResposta == batchInProcessing) {
        result.outcome = BatchReceipts::Outcome::Processing;
        result.secondsToWait = answer->status.tempoEstimadoConclusao;
        return result;
    }
    if (!acceptedCode(result.cdResposta)) {
        result.outcome = BatchReceipts::Outcome::NotAccepted;
        return result;
    }
    // Worked out before any receipt is collected, since both the whole-record test and the closing
    // of the batch depend on it.
    result.missing = answered.missingIn(*answer);
    const bool block = batches.isBlockEvent();
    // A record is sent once all of its events are accepted: one refused, and it goes again.
    const bool wholeRecord =
        result.missing.empty() &&
        std::all_of(answer->retornoEventos.begin(), answer->retornoEventos.end(), hasReceipt);
    std::vector<WorkerReceipt> receipts;
    for (const TRetEventosCollectionItem& event : answer->retornoEventos) {
        // Refused events are counted for blocks and records alike, and go no further.
        if (!hasReceipt(event)) {
            ++result.refused;
            continue;
        }
        const auto worker = answered.workerOf(event);
        // A block's workers stand on their own, but a record needs all of its events. If a record
        // went as 2 events and one was refused, the other is skipped too: refused is 1, receipts
        // stays empty and the batch closes as refused.
        if (!worker || (!block && !wholeRecord)) continue;
        receipts.push_back({*worker, builders::trimmed(event.recibo.nrRecibo)});
    }
    // An incomplete answer leaves the batch open for the results it lacks.
    std::optional<std::string_view> closing;
    // When something is missing, closing stays empty and recordBatchReceipts leaves the outbox
    // entry alone. Receipts already given to a block's workers are still written.
    if (result.missing.empty()) {
        closing =
            receipts.empty() ? payroll::outbox_state::refused : payroll::outbox_state::received;
    }
    // A trial send still gets its receipt in the log row, but neither the source row nor the
    // workers' receipts are touched. If this throws, the row's cell below keeps its old value.
    recordBatchReceipts(session, batches, batch, receipts, inputs, closing,
                        answered.trial() ? ReceiptScope::ProtocolRowOnly : ReceiptScope::Record);
    result.recorded = receipts.size();
    // The last receipt of the answer, the same one the log row was given.
    if (!receipts.empty()) batch[SentBatches::Receipt] = receipts.back().receipt;
    result.outcome = result.missing.empty() ? BatchReceipts::Outcome::Recorded
                                            : BatchReceipts::Outcome::Incomplete;
    return result;
}

ReceiptSearch RecordReceipts(esocial::TeSocialComponent& component,
                             payroll::PayrollSession& session, SentBatches& batches,
                             const ReceiptInputs& inputs, builders::UserPrompt& prompt,
                             const std::function<void(const SentBatches&)>& consulting) {
    ReceiptSearch search;
    for (std::size_t index = 0; index < batches.rows().size(); ++index) {
        SentBatches::Row& batch = batches.row(index);
        // A row without a key marks the end of the filled rows, so the search stops rather than
        // skips.
        if (batch[SentBatches::Key].empty()) break;
        // A batch the service did not take was logged without a protocol: nothing to consult.
        if (!batch[SentBatches::Receipt].empty() ||
            builders::trimmed(batch[SentBatches::Protocol]).empty())
            continue;
        // Selected before the callback, which is passed the batches and can show the row about to
        // be consulted.
        batches.select(index);
        if (consulting) consulting(batches);
        try {
            const BatchReceipts result =
                FetchBatchReceipts(component, session, batches, index, inputs);
            // Only a complete, recorded answer counts as consulted. An incomplete one counts as
            // unsettled, even if some of its receipts were written, so complete() stays false.
            if (result.outcome == BatchReceipts::Outcome::Recorded) {
                ++search.consulted;
            } else {
                ++search.unsettled;
            }
            if (!result.missing.empty()) {
                prompt.message("Protocolo " + batch[SentBatches::Protocol] + ": " + result.missing +
                               ". O lote fica aberto para uma nova busca.");
            }
        } catch (const ProtocolNotLogged& notLogged) {
            // This handler has to stand before the one for std::exception, which would also match
            // and end the search. A protocol absent from the log concerns one batch only, so the
            // loop goes on.
            ++search.unsettled;
            prompt.message(notLogged.what());
        } catch (const std::exception& error) {
            // Each batch is written in a transaction of its own, so the earlier ones stay
            // recorded. Returning here also skips the closing message and leaves the failing row
            // selected.
            search.ended = true;
            prompt.message(error.what());
            return search;
        }
    }
    prompt.message("Fim da Busca.");
    // A search that ran to its end goes back to the first row.
    batches.select(0);
    return search;
}

}  // namespace screens
