/*
 * Brings the batches a company's outbox still holds open as far as they can go, in two passes. The
 * first settles the sends: a batch to send has its kept document checked and posted again, and an
 * answer not yet logged is settled, which leaves the batch sent or refused. The second takes the
 * sent ones and asks for their receipts in rounds, pausing between rounds while the service is
 * still processing. The text functions describe a batch, its damage or its next step without
 * changing anything. Both passes add lines and counts to one report, and a failure while settling
 * or consulting a batch is written there so that the others go on.
 */
#include "screens/recovery.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <thread>
#include <utility>

#include "esocial/services/lote_eventos.h"
#include "screens/answer_lines.h"
#include "screens/receipts_queries.h"
#include "screens/s2240_receipts.h"
#include "screens/sent_batches.h"

namespace screens {

namespace {

using payroll::OutboxBatch;
namespace state = payroll::outbox_state;

// Without tempoEstimadoConclusao, a batch in processing is asked again after a wait that
// doubles each time, within these bounds.
constexpr std::chrono::seconds firstGuess{5};
constexpr std::chrono::seconds longestGuess{300};

// The service's own estimate wins and is not capped. Without one the waits run 5, 10, 20, 40, 80,
// 160, 300 and then stay at 300. The caller passes back the last wait used, so an estimate of 60
// followed by an answer without one gives 120.
std::chrono::seconds nextWait(int estimated, std::chrono::seconds guessed) {
    if (estimated > 0) return std::chrono::seconds(estimated);
    if (guessed == std::chrono::seconds{0}) return firstGuess;
    return std::min(guessed * 2, longestGuess);
}

// Seconds from now until a moment the outbox keeps ("yyyymmdd hh:nn:ss"); 0 when it is past or
// not set.
std::chrono::seconds secondsUntil(const std::string& moment) {
    // Comparing the texts orders them in time because the fields run from year to second with
    // fixed widths. The length check also keeps the substr calls below within the text.
    if (moment.size() < 17 || moment <= payroll::outboxMoment()) return std::chrono::seconds{0};
    std::tm local{};
    local.tm_year = std::stoi(moment.substr(0, 4)) - 1900;
    local.tm_mon = std::stoi(moment.substr(4, 2)) - 1;
    local.tm_mday = std::stoi(moment.substr(6, 2));
    local.tm_hour = std::stoi(moment.substr(9, 2));
    local.tm_min = std::stoi(moment.substr(12, 2));
    local.tm_sec = std::stoi(moment.substr(15, 2));
    // A negative value lets mktime decide whether daylight saving applies at that moment; a fixed
    // 0 would put the result an hour off during it.
    local.tm_isdst = -1;
    const auto seconds =
        static_cast<long long>(std::difftime(std::mktime(&local), std::time(nullptr)));
    // The moment can pass between the comparison above and this reading of the clock, so a
    // negative difference counts as due now.
    return std::chrono::seconds(std::max(seconds, 0LL));
}

std::string answerText(const OutboxBatch& batch) {
    return acceptedCode(batch.answerCode)
               ? "protocolo " + batch.protocol
               : "recusado pelo eSocial (código " + std::to_string(batch.answerCode) + ")";
}

// A batch of the receipt step and when it is due again.
struct Waiting {
    OutboxBatch batch;
    // Counted from the start of the receipt step, on the same scale as its running total of
    // pauses, and not as a clock time.
    std::chrono::seconds due{0};
    // The last wait used for this batch, zero until the service first answers that it is
    // processing; the next doubling starts from it.
    std::chrono::seconds guessed{0};
};

}  // namespace

// Number 12, event S-1200, code 7 and block 2 give "Lote 12 (S-1200 7 bloco 2)"; a block of 0 is
// left out.
std::string batchName(const OutboxBatch& batch) {
    std::string name =
        "Lote " + std::to_string(batch.number) + " (" + batch.event + " " + batch.code;
    if (batch.block > 0) name += " bloco " + std::to_string(batch.block);
    return name + ")";
}

// Empty text means the document can be posted. The ids read from the document must equal those
// registered with the batch, because the answer to a repost is reported and settled under that
// registration.
std::string outboxDamage(const OutboxBatch& batch) {
    const auto ids = esocial::batchDocumentEventIds(batch.document);
    if (!ids) return "o documento guardado está incompleto ou não é um lote";
    if (*ids != batch.eventIds) return "os eventos do documento não são os registrados no lote";
    return {};
}

// Follows the same states and the same damage check as settleSend, so what is announced matches
// what a run would attempt. A state with nothing left to recover gives empty text.
std::string plannedRecovery(const OutboxBatch& batch) {
    if (batch.state == state::toSend) {
        if (const std::string damage = outboxDamage(batch); !damage.empty()) {
            return "nada: " + damage + "; o lote fica para conferência";
        }
        // A post already counted while the state is still to send means the document went out and
        // no answer was stored.
        return batch.posts > 0 ? "reenviar o mesmo documento (enviado sem resposta gravada)"
                               : "enviar o documento guardado";
    }
    if (batch.state == state::answered) return "gravar o protocolo em FOLESOCIAL_PROTOCOL";
    if (batch.state == state::sent) return "buscar os recibos do protocolo " + batch.protocol;
    return {};
}

Recovery::Recovery(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                   ReceiptInputs inputs, FaultPoint faultPoint)
    : component_(component),
      session_(session),
      inputs_(std::move(inputs)),
      faultPoint_(std::move(faultPoint)),
      outbox_(session) {}

RecoveryReport Recovery::run(const ReceiptWaits& waits) {
    RecoveryReport report;
    std::vector<OutboxBatch> sent;
    for (OutboxBatch& batch : outbox_.openBatches(inputs_.companyCode)) {
        // One batch that cannot be settled is reported and left; the others go on.
        try {
            // The batch is moved away only after settleSend has returned, so the handler below can
            // still name it when settling throws.
            if (settleSend(batch, report)) sent.push_back(std::move(batch));
        } catch (const std::exception& error) {
            report.lines.push_back(batchName(batch) + " não pôde ser acertado: " + error.what() +
                                   ". Os demais lotes seguem.");
            ++report.failed;
        }
    }
    // Starts after the whole list has been settled, so a long wait for receipts delays no send.
    receiptStep(std::move(sent), waits, report);
    return report;
}

// Returns true only for a batch that ends up sent, the one state whose receipts can be asked for.
// The batch is updated in place, and the other endings are already in the report.
bool Recovery::settleSend(OutboxBatch& batch, RecoveryReport& report) {
    if (batch.state == state::sent) return true;
    OutboxPost post(component_, session_, faultPoint_);
    // A batch another live session is posting or settling now stays with it.
    if (!outbox_.take(batch, post.holdUntil())) {
        report.lines.push_back(batchName(batch) + " está sendo enviado por outra sessão (" +
                               batch.holder + "); fica com ela.");
        ++report.heldElsewhere;
        return false;
    }
    if (batch.state == state::toSend) {
        // Read again once the batch is held, so that the document checked and posted is the one
        // kept now and not the copy listed before the take. If the entry is not found, the listed
        // copy is used.
        if (auto kept = outbox_.find(batch.number)) batch = std::move(*kept);
        if (const std::string damage = outboxDamage(batch); !damage.empty()) {
            report.lines.push_back(batchName(batch) + " não foi reenviado: " + damage +
                                   ". O lote fica na fila de saída para conferência.");
            ++report.damaged;
            return false;
        }
        // Caught here and not in run, so the report says that it was the resend that failed.
        try {
            post.repost(batch);
        } catch (const std::exception& error) {
            report.lines.push_back(batchName(batch) + " não pôde ser reenviado: " + error.what());
            ++report.failed;
            return false;
        }
        // The repost returned without moving the batch on, so the answer lacked something. The
        // component still holds that answer, and what it lacks is read from there.
        if (batch.state == state::toSend) {
            const std::string missing =
                missingInSendAnswer(component_.WebServices().EnvioLote.RetEnvioLote());
            report.lines.push_back(batchName(batch) + " reenviado sem resposta completa" +
                                   (missing.empty() ? "" : " (" + missing + ")") +
                                   "; fica na fila de saída.");
            ++report.failed;
            return false;
        }
        report.lines.push_back(batchName(batch) + " reenviado com o mesmo documento (" +
                               std::to_string(batch.eventIds.size()) +
                               " eventos): " + answerText(batch) + ".");
        ++report.reposted;
    }
    // Deliberately not an else: a batch just reposted goes on to be logged in the same run, and
    // one listed as answered enters here directly without being posted again.
    if (batch.state == state::answered) {
        post.settle(batch);
        if (logsProtocolRow(batch)) {
            report.lines.push_back(batchName(batch) + ": " + answerText(batch) +
                                   " registrado em FOLESOCIAL_PROTOCOL.");
        }
        ++report.logged;
        // Brings the copy in memory to the state the answer leads to, which decides the return
        // value: a refused batch has no receipts to fetch.
        batch.state = acceptedCode(batch.answerCode) ? state::sent : state::refused;
    }
    return batch.state == state::sent;
}

BatchReceipts Recovery::receiptsOf(const OutboxBatch& batch) {
    // A named object, so it lasts until the function returns and covers whichever of the
    // consultations below is made.
    const BatchEnvironment sentTo(component_, batch.environment);
    if (!logsProtocolRow(batch)) {
        // Events without a protocol row have no source row to mark: the batch is settled once
        // the service has processed it.
        BatchReceipts result;
        try {
            // A false return and an exception end alike, with the result as it was first built, so
            // a failed consultation reaches the caller as an outcome and the batch stays open.
            if (!component_.ConsultBatch(batch.protocol)) return result;
        } catch (const std::exception&) {
            return result;
        }
        const auto& answer = component_.WebServices().ConsultaLote.RetConsultaLote();
        result.cdResposta = answer.status.cdResposta;
        result.secondsToWait = answer.status.tempoEstimadoConclusao;
        if (!acceptedCode(result.cdResposta)) {
            result.outcome = result.cdResposta == batchInProcessing
                                 ? BatchReceipts::Outcome::Processing
                                 : BatchReceipts::Outcome::NotAccepted;
            return result;
        }
        result.outcome = BatchReceipts::Outcome::Recorded;
        for (const auto& event : answer.retornoEventos) {
            // The conditional picks which counter to increment; an event without a receipt number
            // counts as refused.
            ++(event.recibo.nrRecibo.empty() ? result.refused : result.recorded);
        }
        // One receipt is enough to close the batch as received: two receipts among three events
        // give received, with one refused. With no receipt at all it closes as refused.
        outbox_.closeByProtocol(batch.protocol,
                                result.recorded > 0 ? state::received : state::refused);
        return result;
    }
    if (batch.event == s2240Event) {
        return recordS2240Receipts(component_, session_, batch.protocol, inputs_).batch;
    }
    SentBatches listed =
        ListProtocolBatches(session_, batch.companyCode, batch.event, batch.protocol);
    // The list is narrowed by protocol, and the record's code then picks the row whose index the
    // fetch needs.
    for (std::size_t index = 0; index < listed.rows().size(); ++index) {
        if (listed.row(index)[SentBatches::Key] == batch.code) {
            return FetchBatchReceipts(component_, session_, listed, index, inputs_);
        }
    }
    throw ProtocolNotLogged(batch.protocol);
}

// Works in rounds against a running total of pauses. With batch A due at 0 and B at 40, and no
// estimates for A, A is asked at 0, 5, 15 and 35, then B at 40 and A again at 75, provided the
// longest wait allows it.
void Recovery::receiptStep(std::vector<OutboxBatch> batches, const ReceiptWaits& waits,
                           RecoveryReport& report) {
    std::vector<Waiting> waiting;
    for (OutboxBatch& batch : batches) {
        // A batch the service said was still processing is not asked again before its time.
        const std::chrono::seconds due = secondsUntil(batch.nextConsultation);
        waiting.push_back({std::move(batch), due});
    }
    std::chrono::seconds waited{0};
    while (!waiting.empty()) {
        std::vector<Waiting> later;
        for (Waiting& entry : waiting) {
            // The service counts consultations sooner than it said as misuse.
            if (entry.due > waited) {
                later.push_back(std::move(entry));
                continue;
            }
            // Called outside the try below, so an exception thrown by the fault point leaves the
            // run and is not reported as a batch's failure.
            if (faultPoint_) faultPoint_(fault_point::inReceipts);
            BatchReceipts result;
            try {
                result = receiptsOf(entry.batch);
            } catch (const std::exception& error) {
                // One batch whose receipts cannot be written keeps no other from theirs.
                report.lines.push_back(batchName(entry.batch) + ": " + error.what());
                ++report.failed;
                // Not put in the later list, so the batch is not asked again in this run.
                continue;
            }
            using Outcome = BatchReceipts::Outcome;
            // Only a batch in processing goes back for another round; the other outcomes end its
            // part in this run.
            switch (result.outcome) {
                case Outcome::Recorded:
                    if (result.recorded == 0) {
                        report.lines.push_back(
                            batchName(entry.batch) + ": nenhum evento foi aceito (protocolo " +
                            entry.batch.protocol + "); o registro fica pendente.");
                        ++report.refused;
                        break;
                    }
                    report.lines.push_back(
                        batchName(entry.batch) + ": " + std::to_string(result.recorded) +
                        " recibos gravados (protocolo " + entry.batch.protocol + ")" +
                        (result.refused > 0
                             ? ", " + std::to_string(result.refused) + " eventos recusados"
                             : std::string()) +
                        ".");
                    ++report.receipted;
                    // A batch with both receipts and refused events counts in both totals.
                    if (result.refused > 0) ++report.refused;
                    break;
                case Outcome::Incomplete:
                    report.lines.push_back(batchName(entry.batch) + ": " + result.missing +
                                           " (protocolo " + entry.batch.protocol +
                                           "); o lote fica aberto para a próxima busca.");
                    ++report.failed;
                    break;
                case Outcome::Processing:
                    entry.guessed = nextWait(result.secondsToWait, entry.guessed);
                    entry.due = waited + entry.guessed;
                    // Kept in the outbox as a clock time, because the due value means nothing
                    // outside this run; secondsUntil turns it back into a wait when a later run
                    // starts.
                    outbox_.consultNoSoonerThan(entry.batch.number,
                                                payroll::outboxMoment(entry.guessed));
                    later.push_back(std::move(entry));
                    break;
                case Outcome::NotAccepted:
                    report.lines.push_back(batchName(entry.batch) + ": a consulta do protocolo " +
                                           entry.batch.protocol + " respondeu " +
                                           std::to_string(result.cdResposta) +
                                           "; os recibos ficam para a próxima busca.");
                    ++report.failed;
                    break;
                case Outcome::NotConsulted:
                    report.lines.push_back(batchName(entry.batch) + ": a consulta do protocolo " +
                                           entry.batch.protocol +
                                           " falhou; os recibos ficam para a próxima busca.");
                    ++report.failed;
                    break;
            }
        }
        waiting = std::move(later);
        if (waiting.empty()) break;
        const auto soonest =
            std::min_element(waiting.begin(), waiting.end(),
                             [](const Waiting& a, const Waiting& b) { return a.due < b.due; });
        // The limit is on the total waited since the step began, not on a single pause. If the
        // soonest batch lies beyond it, so do the rest, and they stay in the list to be reported
        // below.
        if (soonest->due > waits.longest) break;
        const std::chrono::seconds pause = soonest->due - waited;
        if (waits.wait) {
            waits.wait(pause);
        } else {
            std::this_thread::sleep_for(pause);
        }
        // Advances by the planned pause, not by the clock. Time spent consulting is not counted,
        // so with the default sleep a batch is never asked earlier than planned.
        waited = soonest->due;
    }
    // Holds entries only when the loop stopped at the limit.
    for (const Waiting& entry : waiting) {
        report.lines.push_back(batchName(entry.batch) + " ainda em processamento no eSocial " +
                               "(protocolo " + entry.batch.protocol +
                               "); os recibos serão buscados depois.");
        ++report.processing;
    }
}

}  // namespace screens
