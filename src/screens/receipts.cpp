#include "screens/receipts.h"

#include <algorithm>
#include <array>
#include <exception>

#include "builders/conversions.h"
#include "payroll/outbox.h"
#include "screens/answer_lines.h"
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
    try {
        if (!component.ConsultBatch(protocol)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return &component.WebServices().ConsultaLote.RetConsultaLote();
}

// Totalizers that carry the receipt of the event they come from.
bool showsBaseReceipt(const esocial::TtotCollectionItem& totalizer) {
    static constexpr std::array types{"S5001", "S5002", "S5011", "S5012"};
    return totalizer.evento != nullptr &&
           std::find(types.begin(), types.end(), totalizer.tipo) != types.end();
}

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

// The i-th worker of a block, paired with the i-th event of its answer; blank past the list.
std::string workerAt(const std::vector<std::string>& workers, std::size_t index) {
    return index < workers.size() ? builders::trimmed(workers[index]) : std::string();
}

}  // namespace

std::vector<std::string> ShowBatchResult(esocial::TeSocialComponent& component,
                                         payroll::PayrollSession& session,
                                         const SentBatches& batches, const ReceiptInputs& inputs) {
    const SentBatches::Row& batch = batches.row(batches.selectedRow());
    if (builders::trimmed(batch[SentBatches::Protocol]).empty()) return {};
    const bool block = batches.isBlockEvent();
    const std::vector<std::string> workers =
        block ? blockWorkers(session, batch, inputs, inputs.singleWorker)
              : std::vector<std::string>{};
    const TRetConsultaLote* answer = consulted(component, batch[SentBatches::Protocol]);
    if (answer == nullptr) return {};

    Lines lines;
    if (!block) lines.emplace_back();
    lines.push_back("Código/Mensagem: " + std::to_string(answer->status.cdResposta) + "  " +
                    answer->status.descResposta);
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
        if (inputs.onlyRejected && event.processamento.cdResposta == 201) continue;
        const std::string worker = workerAt(workers, i);
        addWorkerEvent(lines, event, worker);
        if (!worker.empty() && !builders::trimmed(event.recibo.nrRecibo).empty()) {
            receipts.push_back({worker, event.recibo.nrRecibo});
        }
    }
    insertWorkerReceipts(session, batches, batch, receipts, inputs);
    return lines;
}

BatchReceipts FetchBatchReceipts(esocial::TeSocialComponent& component,
                                 payroll::PayrollSession& session, SentBatches& batches,
                                 std::size_t index, const ReceiptInputs& inputs) {
    SentBatches::Row& batch = batches.row(index);
    const std::vector<std::string> workers = batches.isBlockEvent()
                                                 ? blockWorkers(session, batch, inputs, "")
                                                 : std::vector<std::string>{};
    BatchReceipts result;
    const TRetConsultaLote* answer = consulted(component, batch[SentBatches::Protocol]);
    if (answer == nullptr) return result;
    result.cdResposta = answer->status.cdResposta;
    if (result.cdResposta == batchInProcessing) {
        result.outcome = BatchReceipts::Outcome::Processing;
        result.secondsToWait = answer->status.tempoEstimadoConclusao;
        return result;
    }
    if (!acceptedCode(result.cdResposta)) {
        result.outcome = BatchReceipts::Outcome::NotAccepted;
        return result;
    }
    std::string recorded;  // what the log row holds
    for (std::size_t i = 0; i < answer->retornoEventos.size(); ++i) {
        const std::string& receipt = answer->retornoEventos[i].recibo.nrRecibo;
        batch[SentBatches::Receipt] = receipt;
        if (builders::trimmed(receipt).empty()) continue;
        try {
            recordEventReceipt(session, batches, batch, receipt, workerAt(workers, i), inputs);
        } catch (const std::exception&) {
            batch[SentBatches::Receipt] = recorded;
            throw;
        }
        recorded = receipt;
        ++result.recorded;
    }
    result.outcome = BatchReceipts::Outcome::Recorded;
    payroll::Outbox(session).closeByProtocol(
        batch[SentBatches::Protocol],
        result.recorded > 0 ? payroll::outbox_state::received : payroll::outbox_state::refused);
    return result;
}

void RecordReceipts(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                    SentBatches& batches, const ReceiptInputs& inputs,
                    builders::UserPrompt& prompt,
                    const std::function<void(const SentBatches&)>& consulting) {
    for (std::size_t index = 0; index < batches.rows().size(); ++index) {
        SentBatches::Row& batch = batches.row(index);
        if (batch[SentBatches::Key].empty()) break;
        // A batch the service did not take was logged without a protocol: nothing to consult.
        if (!batch[SentBatches::Receipt].empty() ||
            builders::trimmed(batch[SentBatches::Protocol]).empty())
            continue;
        batches.select(index);
        if (consulting) consulting(batches);
        try {
            FetchBatchReceipts(component, session, batches, index, inputs);
        } catch (const ProtocolNotLogged& notLogged) {
            prompt.message(notLogged.what());
        } catch (const std::exception& error) {
            prompt.message(error.what());
            return;
        }
    }
    prompt.message("Fim da Busca.");
    batches.select(0);
}

}  // namespace screens
