#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

class PayrollSession;
class Query;

// The states of a batch in the outbox (ESOCIAL_LOTE.LO_SITUACAO).
namespace outbox_state {
// Committed before the post; the service may or may not have it.
inline constexpr std::string_view toSend = "a enviar";
// The send answer is kept; its protocol row is not written yet.
inline constexpr std::string_view answered = "respondido";
// Taken by the service and logged; its receipts are still to be recorded.
inline constexpr std::string_view sent = "enviado";
// Refused by the service, as a batch or in every event: nothing more to settle.
inline constexpr std::string_view refused = "recusado";
// Processed, and the receipts it had are recorded.
inline constexpr std::string_view received = "recebido";
// Its protocol row was deleted by the clerk ("Excluir Protocolo"): nothing more to settle.
inline constexpr std::string_view deleted = "excluido";
}  // namespace outbox_state

// The tpAmb digits a batch is signed for.
inline constexpr int productionEnvironment = 1;
inline constexpr int restrictedProduction = 2;  // the trial environment

// One batch of the outbox: the signed batch document as it is posted, its events with the
// record each came from, the source it was built from (as the protocol log names it) and how far
// it got.
struct OutboxBatch {
    int number = 0;                           // LO_NUM, given by add()
    std::string companyCode;                  // LO_EMP
    std::string event;                        // LO_REG: as FOLESOCIAL_PROTOCOL.PR_REG
    std::string code;                         // LO_COD: PR_COD
    std::string firstCode;                    // LO_COD_I: PR_COD_I
    std::string lastCode;                     // LO_COD_F: PR_COD_F
    int block = 0;                            // LO_BLOCO: PR_BLOCO
    std::string logStatus = "0";              // LO_STATUS: PR_STATUS
    int group = 0;                            // LO_GRUPO: 1 tables, 2 non-periodic, 3 periodic
    int environment = productionEnvironment;  // LO_AMBIENTE: the tpAmb it was signed for
    std::string state{outbox_state::toSend};  // LO_SITUACAO
    std::string protocol;                     // LO_PROTOCOL, once answered
    int answerCode = 0;                       // LO_CD_RESPOSTA, once answered
    int posts = 0;                            // LO_ENVIOS: how often it was posted
    std::string createdAt, answeredAt, receivedAt;  // "yyyymmdd hh:nn:ss", local time
    // LO_DONO, LO_DONO_ATE: the session posting or settling the batch now, and until when it
    // holds it; empty when nobody does.
    std::string holder, heldUntil;
    std::string nextConsultation;       // LO_PROXIMA: not consulted again before this moment
    std::vector<std::string> eventIds;  // LO_IDS, in document order
    // ESOCIAL_LOTE_EVENTO: the worker of a block each event of eventIds was built from; empty
    // for the events of a record, which all come from the batch's own source.
    std::vector<std::string> eventWorkers;
    std::string document;  // LO_DOCUMENTO

    // Still to be settled: not yet answered, answered without its protocol row, or waiting
    // for its receipts.
    bool open() const;
    // The event of the batch with that Id, as its index in eventIds.
    std::optional<std::size_t> eventIndex(std::string_view id) const;
    // What the batch claims while it is open: its record, or each worker of its block.
    std::vector<std::string> sources() const;
};

// The claim of one record (or one worker of a block) as ESOCIAL_LOTE_FONTE keys it. A batch of
// the restricted-production environment (tpAmb 2) claims apart: a trial send never keeps a
// record from going to production.
std::string sourceKey(const std::string& companyCode, const std::string& event,
                      const std::string& code, const std::string& detail, const std::string& worker,
                      int environment);

// Another open batch already claims a source of the batch being added: nothing was kept.
class SourceClaimed : public std::runtime_error {
  public:
    explicit SourceClaimed(int holdingBatch);
    int holdingBatch() const { return holdingBatch_; }

  private:
    int holdingBatch_;
};

// A state change found the batch in another state than expected: some other session moved it.
class OutboxConflict : public std::runtime_error {
  public:
    OutboxConflict(int batch, std::string_view expected);
};

// The outbox tables of the payroll database: ESOCIAL_LOTE, its events (ESOCIAL_LOTE_EVENTO) and
// the claims of its open batches (ESOCIAL_LOTE_FONTE, one row per record being sent, whose key
// keeps two sessions from sending the same record). Every write runs in a transaction of its
// own, except the ones that join a caller's; every state change is made only from the state it
// expects.
class Outbox {
  public:
    // Creates the tables (or the columns that later versions added) when missing, on SQLite and
    // PostgreSQL, once per session; on Oracle and SQL Server they come from the DDL files of
    // the repository, and a missing one throws with a message saying so.
    explicit Outbox(PayrollSession& session);

    // Commits a new batch in its state ("a enviar"), with its events and the claims of its
    // sources, held by this session until heldUntil, and returns its number. Throws
    // SourceClaimed, keeping nothing, when another open batch claims one of its sources.
    int add(OutboxBatch batch);
    // One more post of the batch is about to go; this session holds it until heldUntil.
    void notePost(int number, const std::string& heldUntil);
    // The send answer: its code and protocol; the batch is then "respondido". False when the
    // batch was no longer "a enviar" (another session answered it): nothing is changed.
    bool recordAnswer(int number, int answerCode, const std::string& protocol);
    // Moves an answered batch to its next state inside the caller's transaction, beside what the
    // caller writes with it (its protocol row). Throws OutboxConflict when the batch is no longer
    // "respondido".
    void settleInTransaction(int number, std::string_view state);
    // Closes the batch, found by its protocol, as "recebido" or "recusado" and frees its
    // sources, in a transaction of its own; false when no batch with the protocol was
    // waiting for its receipts.
    bool closeByProtocol(const std::string& protocol, std::string_view state);
    // closeByProtocol inside the caller's transaction, beside the receipts written with it.
    bool closeInTransaction(const std::string& protocol, std::string_view state);
    // Closes the open batch of the protocol as deleted ("excluido") and frees its sources,
    // inside the caller's transaction.
    void deleteInTransaction(const std::string& protocol);
    // Takes an open batch for this session when nobody else holds it (see heldByOther): false
    // when somebody does, or when the batch has left the state.
    bool take(const OutboxBatch& batch, const std::string& heldUntil);
    // The batch is consulted again no sooner than the moment.
    void consultNoSoonerThan(int number, const std::string& moment);

    std::optional<OutboxBatch> find(int number);
    // The batch of a protocol, with its events and without its document.
    std::optional<OutboxBatch> findByProtocol(const std::string& protocol);
    // The company's open batches, oldest first, without their documents.
    std::vector<OutboxBatch> openBatches(const std::string& companyCode);
    // The number of the open batch that claims the source, if one does.
    std::optional<int> claimOf(const std::string& source);
    // Every batch of the company, oldest first, without their documents.
    std::vector<OutboxBatch> summaries(const std::string& companyCode);

  private:
    std::vector<OutboxBatch> read(const std::string& where, const std::function<void(Query&)>& bind,
                                  bool withDocuments);
    void readEvents(OutboxBatch& batch);
    void freeSources(int number);

    PayrollSession& session_;
};

// The current local time as the outbox keeps it, "yyyymmdd hh:nn:ss", or that much later.
std::string outboxMoment(std::chrono::seconds later = std::chrono::seconds{0});

// Whether a session other than thisSession (a PayrollSession::name()) holds the batch now: its
// hold has not run out and, when it is a process of this machine, that process still runs.
bool heldByOther(const OutboxBatch& batch, const std::string& thisSession);

}  // namespace payroll
