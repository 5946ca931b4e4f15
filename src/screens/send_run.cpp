/*
 * Turns a list of pending records, or a plan of worker blocks, into eSocial events and either
 * saves them as files or sends each record or block as one batch. Both loops follow the same path:
 * recovery first, then for each item a check that it still has to go, building, and, when sending,
 * preparation, posting, display of the answer and settling of the batch. A filled OutboxPost marks
 * a sending run; generate mode leaves it empty. Memos, grid rows and RunOutcome are updated as the
 * loop goes, so a run that ends early still tells what it did. An outbox conflict costs one item,
 * while other errors that reach the loop's handlers end the run.
 */
#include "screens/send_run.h"

#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "builders/built_documents.h"
#include "builders/conversions.h"
#include "builders/worker_codes.h"
#include "payroll/connection_check.h"
#include "payroll/records.h"
#include "screens/answer_lines.h"
#include "screens/protocol_log.h"
#include "screens/receipts_queries.h"
#include "screens/recovery.h"

namespace screens {

namespace {

// The receipt the record's latest log row holds (the one its list would show), if any.
std::string latestLoggedReceipt(payroll::PayrollSession& session,
                                const payroll::OutboxBatch& source) {
    // Some events log several rows under one code and tell them apart by PR_COD_I, so the query
    // narrows by it for those events alone.
    const bool detailed = hasProtocolDetail(source.event);
    payroll::Query query(
        session, std::string("SELECT PR_RECIBO, PR_SEQ FROM FOLESOCIAL_PROTOCOL WHERE "
                             "PR_EMP = :company AND PR_REG = :event AND PR_COD = :code "
                             "AND ") +
                     std::string(notTrialRow) + (detailed ? " AND PR_COD_I = :detail" : "") +
                     " ORDER BY PR_SEQ DESC");
    // The values are bound in the order of their placeholders, which is why the optional detail
    // comes last.
    query.bind(source.companyCode).bind(source.event).bind(source.code);
    // For a single record, firstCode carries the detail that recordSource took from the row's
    // text, not the first worker of a block.
    if (detailed) query.bind(source.firstCode);
    const auto latest = query.first();
    // Only the highest PR_SEQ counts: when that row has no receipt the result is empty, even if an
    // older row holds one.
    return latest ? builders::trimmed(latest->text("PR_RECIBO")) : std::string();
}

// The service's log lines go to memoLog while a run lasts, and on to whoever listened before.
class LogCapture {
  public:
    // The earlier handler is copied in the initializer list, before the body replaces it. The new
    // handler keeps this object's address and a reference to the lines, so the object must stay
    // where it is and the vector must outlive it; hence no copying.
    LogCapture(esocial::TeSocialComponent& component, std::vector<std::string>& lines)
        : component_(component), previous_(component.OnGerarLog) {
        component.OnGerarLog = [this, &lines](const std::string& line, bool& handled) {
            lines.push_back(line);
            // The flag handled is left to the earlier listener; without one it keeps the value the
            // caller gave it.
            if (previous_) previous_(line, handled);
        };
    }
    // Puts the earlier handler back on every way out of a run, early returns included; otherwise
    // the component would go on calling a handler whose object is gone.
    ~LogCapture() { component_.OnGerarLog = std::move(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

  private:
    esocial::TeSocialComponent& component_;
    std::function<void(const std::string&, bool&)> previous_;
};

// The container is empty again after every record or block, whatever happened to it.
class ContainerClearing {
  public:
    explicit ContainerClearing(esocial::TEventos& eventos) : eventos_(eventos) {}
    // Being a destructor, it also runs on continue and while an exception unwinds, so the
    // container is already empty when the loop's catch block starts.
    ~ContainerClearing() { eventos_.Clear(); }
    ContainerClearing(const ContainerClearing&) = delete;
    ContainerClearing& operator=(const ContainerClearing&) = delete;

  private:
    esocial::TEventos& eventos_;
};

// The message of an error that ended a run; a lost database connection says so, since the
// driver's own words rarely do.
std::string runError(payroll::PayrollSession& session, const std::exception& error) {
    if (!payroll::connectionLost(session)) return error.what();
    return std::string("A conexão com o banco de dados foi perdida (") + error.what() +
           "). O que já foi enviado está na fila de saída; a próxima ação reconecta.";
}

// Why a record is not built now: an open batch of the outbox is sending it.
std::string stillWaiting(const std::string& what, int batch) {
    return what + " não montado de novo: o lote " + std::to_string(batch) +
           " ainda aguarda o resultado do eSocial.";
}

}  // namespace

std::string RunOutcome::summary() const {
    // Counts of zero are left out. With 12 sent, 2 refused and 1 not built the line reads "12
    // lote(s) enviado(s), 2 recusado(s) pelo eSocial, 1 registro(s) não montado(s)." Refused
    // batches are part of the 12, since the loops count a batch as sent whether or not it was
    // taken.
    std::string line = std::to_string(batchesSent) + " lote(s) enviado(s)";
    const auto add = [&](std::size_t count, const std::string& what) {
        if (count > 0) line += ", " + std::to_string(count) + " " + what;
    };
    add(batchesRefused, "recusado(s) pelo eSocial");
    add(unanswered, "sem resposta completa (ficam na fila de saída)");
    add(notBuilt, "registro(s) não montado(s)");
    add(passedOver, "registro(s) ainda em lote aberto ou com outra sessão");
    add(receiptedMeanwhile, "registro(s) que já tinham recibo");
    add(recoveryProblems, "lote(s) anteriores que a recuperação não acertou");
    return line + ".";
}

void MessageArea::clear() {
    MemoResp.clear();
    MemoDados.clear();
    memoLog.clear();
    shownTab.clear();
}

SendRun::SendRun(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                 builders::UserPrompt& prompt, const builders::DispatchRow& builder,
                 builders::BuildContext context, RunSettings settings)
    : component_(component),
      session_(session),
      prompt_(prompt),
      builder_(builder),
      context_(std::move(context)),
      settings_(std::move(settings)) {}

RunOutcome SendRun::runRecords(PendingList& records, const SendBar& bar) {
    memos.clear();
    RunOutcome outcome;
    LogCapture capture(component_, memos.memoLog);
    // Stays empty in generate mode, so testing post further down is the same as asking whether
    // this run sends.
    std::optional<OutboxPost> post;
    // On failure recover has already stored the error and shown the message, so the outcome only
    // has to be returned.
    if (!recover(outcome, post)) return outcome;
    const std::size_t count = records.rows().size();
    const std::size_t listed = records.filledRows().size();
    const std::size_t start = bar.chosen == SendBar::FromSelected ? records.selectedRow() : 0;
    for (std::size_t index = start; index < count; ++index) {
        RecordGrid::Row& row = records.row(index);
        // The receipt cell is read again for each row, so a receipt that settledMeanwhile wrote
        // there makes a later run over the same list skip the record at once.
        if (row[RecordGrid::Key].empty() || !row[RecordGrid::Receipt].empty()) continue;
        // Asked after the skip test, so rows that need nothing do not consult the clerk's stop
        // request. At this point no batch of this run is half handled.
        if (stopping(outcome)) return outcome;
        records.select(index);
        if (progress) progress(index + 1, listed);
        context_.recordKey = row[RecordGrid::Key];
        context_.recordText = row[RecordGrid::Text];
        const std::string what = "Registro " + row[RecordGrid::Key];
        try {
            const payroll::OutboxBatch source = recordSource(records, row);
            // Must come before building: a record that an open batch already carries, or that has
            // its receipt, would otherwise be sent twice.
            if (post && settledMeanwhile(row, source, what, outcome)) continue;
            ContainerClearing clearing(component_.Eventos());
            if (!buildEvents(what, outcome)) continue;
            if (settings_.mode == RunMode::Generate) {
                // An exception here reaches the outer handler and ends the run, unlike in
                // runBlocks, where a block that fails to prepare is skipped.
                component_.Eventos().PrepareAll();
                component_.Eventos().SaveAll();
                memos.MemoResp += "XML Gerado com Sucesso!\n";
                continue;
            }
            const auto batch = sendBatch(*post, source, what, outcome);
            // No batch means nothing was left to send, another session has the record, or the
            // answer was incomplete. sendBatch has logged and counted it, so it adds nothing to
            // batchesSent and skips the wait.
            if (!batch) continue;
            std::this_thread::sleep_for(settings_.waitAfterSend);
            // Reads the component's last send answer, so it has to run before the next batch is
            // posted.
            const bool taken = ShowSendReturn(row);
            ++outcome.batchesSent;
            if (!taken) ++outcome.batchesRefused;
            component_.Eventos().Clear();
            // Comes after the row and the counters are updated, and for refused batches as well as
            // taken ones.
            post->settle(*batch);
        } catch (const payroll::OutboxConflict& conflict) {
            passOver(what + ": " + conflict.what() + ".", outcome);
        } catch (const std::exception& error) {
            fail(outcome, runError(session_, error));
            return outcome;
        }
    }
    finish(outcome);
    return outcome;
}

RunOutcome SendRun::runBlocks(PendingList& records, BlockPlan& plan, const SendBar& bar) {
    // Checked before the memos are cleared, so a refused start leaves the messages of the previous
    // run on the screen.
    if (bar.chosen == SendBar::OnlyWorker && builders::trimmed(bar.unico).empty()) {
        RunOutcome refused;
        fail(refused, "Indique o Funcionário a enviar.");
        return refused;
    }
    memos.clear();
    RunOutcome outcome;
    LogCapture capture(component_, memos.memoLog);
    std::optional<OutboxPost> post;
    if (!recover(outcome, post)) return outcome;
    // Unless all blocks were chosen, the run starts at the block selected in the grid. With index
    // 2 selected in a plan of 5, the first block handled is "Bloco 3" and progress reports 3 of 5.
    const std::size_t start = bar.chosen == SendBar::All ? 0 : plan.grid.selected;
    for (std::size_t index = start; index < plan.blocks.size(); ++index) {
        if (stopping(outcome)) return outcome;
        const int number = static_cast<int>(index) + 1;
        BlockGrid::Row& shown = plan.grid.rows.at(index);
        plan.grid.selected = index;
        if (progress) progress(index + 1, plan.blocks.size());
        const std::string what = "Bloco " + std::to_string(number);
        const payroll::OutboxBatch source = blockSource(records, shown, number);
        context_.block = {number, {}, bar.chosen == SendBar::OnlyWorker ? bar.unico : ""};
        try {
            // Takes the whole range, last row included: first 0 and last 49 give 50 rows. Generate
            // mode comes this way too, so its files also cover workers who already have a receipt.
            if (!post || bar.chosen == SendBar::OnlyWorker) {
                // A worker sent again on purpose goes, receipt or not.
                for (std::size_t row = plan.blocks[index].first; row <= plan.blocks[index].last;
                     ++row) {
                    context_.block.rows.emplace_back(records.row(row)[RecordGrid::Key],
                                                     records.row(row)[RecordGrid::Text]);
                }
            } else {
                // source.code is the period's log code, so receipts and open batches are looked up
                // under the same code the batch is posted with.
                context_.block.rows = rowsToSend(records, plan.blocks[index], source.code, outcome);
            }
            if (context_.block.rows.empty()) {
                memos.memoLog.push_back(what +
                                        " não enviado: todos os seus trabalhadores já têm "
                                        "recibo ou estão num lote aberto.");
                continue;
            }
            ContainerClearing clearing(component_.Eventos());
            if (!buildEvents(what, outcome)) continue;
            if (settings_.mode == RunMode::Generate) {
                // This inner handler covers PrepareAll alone; a failure of SaveAll goes to the
                // outer one and ends the run.
                try {
                    component_.Eventos().PrepareAll();
                } catch (const std::exception& error) {
                    // One block that does not generate does not keep the others from it.
                    prompt_.message(error.what());
                    continue;
                }
                component_.Eventos().SaveAll();
                memos.MemoResp += "XML Gerado com Sucesso!\n";
                shown[BlockGrid::Status] = "Ok";
                continue;
            }
            const auto batch = sendBatch(*post, source, what, outcome);
            if (!batch) continue;
            const bool taken = ShowSendReturn(shown, shown[BlockGrid::FirstKey]);
            ++outcome.batchesSent;
            if (!taken) ++outcome.batchesRefused;
            component_.Eventos().Clear();
            post->settle(*batch);
        } catch (const payroll::OutboxConflict& conflict) {
            passOver(what + ": " + conflict.what() + ".", outcome);
        } catch (const std::exception& error) {
            fail(outcome, runError(session_, error));
            return outcome;
        }
    }
    finish(outcome);
    return outcome;
}

bool SendRun::buildEvents(const std::string& what, RunOutcome& outcome) {
    // A block can lose some workers here and still go: the workers left out are counted, and the
    // events that were built decide the result.
    const std::size_t leftOut =
        builders::MontarEventos(builder_, context_, session_, component_.Eventos(), prompt_);
    outcome.notBuilt += leftOut;
    // What a builder had to change to fit the layout is told before the event goes.
    for (const esocial::TeSocialEvento* event : component_.Eventos().events()) {
        if (!event->TextoAlertas.empty()) {
            memos.memoLog.push_back(what + ": alerta: " + event->TextoAlertas);
        }
    }
    if (component_.Eventos().Count() > 0) return true;
    // An empty batch would be refused, or worse, logged as if the record had gone.
    memos.memoLog.push_back(what + " não enviado: nenhum evento foi montado para ele.");
    // Makes sure an item without events is counted at least once: with 0 left out and no event,
    // notBuilt grows by 1; with 3 left out it has already grown by 3.
    if (leftOut == 0) ++outcome.notBuilt;
    return false;
}

bool SendRun::prepareEvents(const std::string& what, RunOutcome& outcome) {
    esocial::TEventos& eventos = component_.Eventos();
    // Refusal is handled per event, so one invalid worker does not hold back the rest of the
    // block. Each refused event is shown to the clerk, counted in notBuilt and removed from the
    // container.
    for (esocial::TeSocialEvento* event : eventos.events()) {
        const auto refused = builders::prepareEvent(*event);
        if (!refused) continue;
        const std::string worker =
            event->Origem.empty() ? "" : ", " + builders::workerRecordName(event->Origem);
        prompt_.message(what + worker + ": " + *refused);
        ++outcome.notBuilt;
        eventos.remove(*event);
    }
    if (eventos.Count() == 0) {
        memos.memoLog.push_back(what + " não enviado: nenhum evento válido para ele.");
        return false;
    }
    // Runs after the refused events are removed, so only those that will be posted are saved.
    component_.SavePreparedEvents();
    return true;
}

bool SendRun::recover(RunOutcome& outcome, std::optional<OutboxPost>& post) {
    // Generating needs no outbox, so it succeeds at once and leaves post empty.
    if (settings_.mode != RunMode::Send) return true;
    try {
        // Comes first because the recovery and every later check read the database.
        payroll::reconnectWhenLost(session_);
        ReceiptInputs inputs;
        inputs.companyCode = context_.companyCode;
        inputs.consolidationFlag = context_.consolidationFlag;
        const RecoveryReport report = Recovery(component_, session_, inputs, faultPoint).run();
        memos.memoLog.insert(memos.memoLog.end(), report.lines.begin(), report.lines.end());
        // Batches that recovery posted again count as sent in this run, so the summary can name
        // more batches than the list had records.
        outcome.batchesSent += report.reposted;
        outcome.batchesRecovered = report.logged + report.receipted;
        outcome.recoveryProblems = report.problems();
        // Created last, so a recovery that throws leaves post empty.
        post.emplace(component_, session_, faultPoint);
    } catch (const std::exception& error) {
        fail(outcome, runError(session_, error));
        return false;
    }
    return true;
}

void SendRun::passOver(const std::string& why, RunOutcome& outcome) {
    memos.memoLog.push_back(why);
    ++outcome.passedOver;
}

bool SendRun::settledMeanwhile(RecordGrid::Row& row, const payroll::OutboxBatch& source,
                               const std::string& what, RunOutcome& outcome) {
    payroll::Outbox outbox(session_);
    // The key names the record by code and detail and leaves the worker part empty; rowsToSend
    // does the reverse. Each has to match the form its batches are claimed under. The environment
    // is part of the key as well.
    if (const auto open = outbox.claimOf(payroll::sourceKey(source.companyCode, source.event,
                                                            source.code, source.firstCode, "",
                                                            currentEnvironment(component_)))) {
        passOver(stillWaiting(what, *open), outcome);
        return true;
    }
    ReceiptInputs inputs;
    inputs.companyCode = context_.companyCode;
    inputs.consolidationFlag = context_.consolidationFlag;
    // A record whose receipt marks its source row is known by its row; another by its log.
    const bool marks = receiptMarking(source.event) != nullptr;
    // Where receipts mark the source row, that mark decides: an unmarked row is sent whatever the
    // log holds. For other events the log decides, and an empty receipt there means the record
    // still has to go.
    if (marks && !sourceRowMarked(session_, source.event, source.code, source.firstCode, inputs))
        return false;
    const std::string receipt = latestLoggedReceipt(session_, source);
    if (!marks && receipt.empty()) return false;
    // A marked row may have no receipt in its latest log entry; the placeholder keeps the cell
    // filled, so the record is not taken as pending again.
    row[RecordGrid::Receipt] = receipt.empty() ? "(recebido)" : receipt;
    memos.memoLog.push_back(what + " não montado de novo: o seu recibo já foi gravado.");
    ++outcome.receiptedMeanwhile;
    return true;
}

std::vector<std::pair<std::string, std::string>> SendRun::rowsToSend(PendingList& records,
                                                                     const BlockRange& block,
                                                                     const std::string& periodCode,
                                                                     RunOutcome& outcome) {
    const std::string& company = context_.companyCode;
    const std::string& event = records.protocolEvent();
    // The receipts are read once for the whole block, while the outbox is asked worker by worker.
    const auto receipts = keptWorkerReceipts(session_, company, event, periodCode);
    payroll::Outbox outbox(session_);
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t index = block.first; index <= block.last; ++index) {
        RecordGrid::Row& row = records.row(index);
        const std::string worker = builders::trimmed(row[RecordGrid::Key]);
        if (const auto receipt = receipts.find(worker); receipt != receipts.end()) {
            // A receipt the grid already showed is not counted, so receiptedMeanwhile holds just
            // those found after the list was read.
            if (row[RecordGrid::Receipt].empty()) {
                row[RecordGrid::Receipt] = receipt->second;
                ++outcome.receiptedMeanwhile;
            }
            continue;
        }
        if (const auto open = outbox.claimOf(payroll::sourceKey(
                company, event, periodCode, "", worker, currentEnvironment(component_)))) {
            passOver(stillWaiting("Registro " + worker, *open), outcome);
            continue;
        }
        // The key goes on as the grid holds it; the trimmed form serves for the lookups alone.
        rows.emplace_back(row[RecordGrid::Key], row[RecordGrid::Text]);
    }
    return rows;
}

std::optional<payroll::OutboxBatch> SendRun::sendBatch(OutboxPost& post,
                                                       payroll::OutboxBatch source,
                                                       const std::string& what,
                                                       RunOutcome& outcome) {
    if (!prepareEvents(what, outcome)) return std::nullopt;
    source.group = settings_.sendGroup;
    payroll::OutboxBatch batch;
    try {
        // Losing the claim to another session is handled here, as an item passed over; other
        // exceptions go on to the handlers of the calling loop.
        batch = post.postContainer(std::move(source));
    } catch (const payroll::SourceClaimed& claimed) {
        passOver(what + " não enviado: " + claimed.what() + " (outra sessão o enviou agora).",
                 outcome);
        return std::nullopt;
    }
    // Replaces the previous text, so the memo shows the last answer only; generate mode appends
    // instead.
    memos.MemoResp = component_.WebServices().EnvioLote.TextoRetorno;
    // A batch still marked as to be sent after posting got no complete answer. It is reported as
    // unanswered and returned as none, so the caller neither shows nor settles it.
    if (batch.state == payroll::outbox_state::toSend) {
        const std::string missing =
            missingInSendAnswer(component_.WebServices().EnvioLote.RetEnvioLote());
        memos.memoLog.push_back(what + ": o lote " + std::to_string(batch.number) +
                                " ficou sem resposta do eSocial" +
                                (missing.empty() ? "" : " (" + missing + ")") +
                                "; a recuperação o envia de novo, sem montar outro.");
        ++outcome.unanswered;
        return std::nullopt;
    }
    // Returned for refused batches too: whether the service took it is decided later by
    // ShowSendReturn.
    return batch;
}

payroll::OutboxBatch SendRun::recordSource(const PendingList& records,
                                           const RecordGrid::Row& row) const {
    payroll::OutboxBatch source;
    source.companyCode = context_.companyCode;
    source.event = records.protocolEvent();
    source.code = row[RecordGrid::Key];
    source.firstCode = protocolDetail(records.protocolEvent(), row[RecordGrid::Text]);
    return source;
}

payroll::OutboxBatch SendRun::blockSource(const PendingList& records, const BlockGrid::Row& row,
                                          int block) const {
    // One flag sets both the log code and the status, "A" for the annual period and "M" otherwise,
    // so the two cannot disagree.
    const bool annual = context_.period.kind == "Anual (13º)";
    payroll::OutboxBatch source;
    source.companyCode = context_.companyCode;
    source.event = records.protocolEvent();
    source.code = periodLogCode(context_.period.competence, annual);
    source.logStatus = annual ? "A" : "M";
    source.block = block;
    source.firstCode = row[BlockGrid::FirstKey];
    source.lastCode = row[BlockGrid::LastKey];
    return source;
}

bool SendRun::ShowSendReturn(RecordGrid::Row& row) {
    const esocial::TRetEnvioLote& answer = component_.WebServices().EnvioLote.RetEnvioLote();
    if (!addRecordSendLines(memos.MemoDados, answer)) {
        // The protocol shown before belongs to an earlier batch: it must not pass for this one.
        row[RecordGrid::Protocol].clear();
        row[RecordGrid::SentAt].clear();
        row[RecordGrid::Mark] = "...";
        return false;
    }
    const auto& reception = answer.dadosRecepcaoLote;
    row[RecordGrid::Protocol] = reception.protocoloEnvio;
    row[RecordGrid::SentAt] = shownMoment(reception.dhRecepcao);
    row[RecordGrid::Mark] = "Ok";
    return true;
}

bool SendRun::ShowSendReturn(BlockGrid::Row& row, const std::string& firstKey) {
    const esocial::TRetEnvioLote& answer = component_.WebServices().EnvioLote.RetEnvioLote();
    auto& lines = memos.MemoDados;
    lines.emplace_back();
    lines.push_back("Código Retorno: " + std::to_string(answer.status.cdResposta) +
                    " - Msg: " + answer.status.descResposta);
    if (!acceptedCode(answer.status.cdResposta)) {
        // Occurrences are numbered from 0, so the first one appears as "Ocorrencia 0".
        for (std::size_t n = 0; n < answer.status.ocorrencias.size(); ++n) {
            const auto& occurrence = answer.status.ocorrencias[n];
            lines.push_back(" Ocorrencia " + std::to_string(n));
            lines.push_back("   Código.....: " + std::to_string(occurrence.codigo) +
                            " - Descrição: " + occurrence.descricao);
            lines.push_back("   Tipo.......: " + std::to_string(occurrence.tipo));
            lines.push_back("   Localização: " + occurrence.localizacao);
        }
        // Clears what an earlier send left in the row, so a refused block does not show an old
        // protocol as its own.
        row[BlockGrid::Protocol].clear();
        row[BlockGrid::ReceivedAt].clear();
        row[BlockGrid::Status] = "...";
        return false;
    }
    const auto& reception = answer.dadosRecepcaoLote;
    const auto party = [](const esocial::TInscricao& inscription) {
        return " - Tipo: " + esocial::tpInscCode(inscription.tpInsc) +
               " - Nº Inscrição: " + inscription.nrInsc;
    };
    lines.push_back("EMPREGADOR");
    lines.push_back(party(answer.ideEmpregador));
    lines.push_back("TRANSMISSOR");
    lines.push_back(party(answer.ideTransmissor));
    lines.push_back("DADOS DE RECEPÇÃO DO LOTE");
    lines.push_back(" - Data......: " + shownMoment(reception.dhRecepcao));
    lines.push_back(" - Versão....: " + reception.versaoAplicativoRecepcao);
    lines.push_back(" - Protocolo.: " + reception.protocoloEnvio);
    lines.push_back("DADOS DO FUNCIONÁRIO");
    lines.push_back(" - Matricula.: " + firstKey);
    row[BlockGrid::Protocol] = reception.protocoloEnvio;
    row[BlockGrid::ReceivedAt] = shownMoment(reception.dhRecepcao);
    row[BlockGrid::Status] = "Ok";
    return true;
}

bool SendRun::stopping(RunOutcome& outcome) {
    // Without a callback the run cannot be stopped. A stopped run returns with finished still
    // false and shows no closing message.
    if (!stopRequested || !stopRequested()) return false;
    outcome.stopped = true;
    if (refreshCompanyAndCounters) refreshCompanyAndCounters();
    return true;
}

void SendRun::finish(RunOutcome& outcome) {
    if (refreshCompanyAndCounters) refreshCompanyAndCounters();
    const bool generated = settings_.mode == RunMode::Generate;
    memos.shownTab = generated ? "Resposta" : "Log";
    outcome.finished = true;
    // The summary is added before ended is called, so a window that refreshes its log there
    // already has the line.
    if (!generated) memos.memoLog.push_back(outcome.summary());
    if (ended) ended();
    prompt_.message(generated ? "XML Gerado com Sucesso!" : "Fim da transmissão");
}

void SendRun::fail(RunOutcome& outcome, const std::string& message) {
    // finished stays false, which makes succeeded() false as well. As in finish, ended is called
    // before the message, so the window can show the grids first.
    outcome.error = message;
    if (ended) ended();
    prompt_.message(message);
}

}  // namespace screens
