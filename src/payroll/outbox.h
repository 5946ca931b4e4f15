#pragma once

#include <functional>
#include <optional>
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
}  // namespace outbox_state

// One batch of the outbox: the signed batch document as it is posted, its event identifiers,
// the source it was built from (as the protocol log names it) and how far it got.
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
    std::string state{outbox_state::toSend};  // LO_SITUACAO
    std::string protocol;                     // LO_PROTOCOL, once answered
    int answerCode = 0;                       // LO_CD_RESPOSTA, once answered
    int posts = 0;                            // LO_ENVIOS: how often it was posted
    std::string createdAt, answeredAt, receivedAt;  // "yyyymmdd hh:nn:ss", local time
    std::vector<std::string> eventIds;              // LO_IDS
    std::string document;                           // LO_DOCUMENTO

    // Still to be settled: not yet answered, answered without its protocol row, or waiting
    // for its receipts.
    bool open() const;
};

// The outbox table ESOCIAL_LOTE of the payroll database. Every write runs in a transaction of
// its own, except the ones that join a caller's (see settle).
class Outbox {
  public:
    // Creates the table when it is missing, on SQLite and PostgreSQL; on Oracle and SQL Server
    // the table comes from the DDL files of the repository, and a missing one throws with a
    // message saying so.
    explicit Outbox(PayrollSession& session);

    // Commits a new batch in its state ("a enviar") and returns its number.
    int add(OutboxBatch batch);
    // One more post of the batch is about to go.
    void notePost(int number);
    // The send answer: its code and protocol; the batch is then "respondido".
    void recordAnswer(int number, int answerCode, const std::string& protocol);
    // Moves the batch to its next state inside the caller's transaction, beside what the caller
    // writes with it (its protocol row).
    void settleInTransaction(int number, std::string_view state);
    // Moves the batch, found by its protocol, to "recebido" or "recusado" in a transaction of
    // its own; nothing when no batch has the protocol.
    void closeByProtocol(const std::string& protocol, std::string_view state);

    std::optional<OutboxBatch> find(int number);
    // The company's open batches, oldest first.
    std::vector<OutboxBatch> openBatches(const std::string& companyCode);
    // The open batch of a source, if there is one.
    std::optional<OutboxBatch> openBatchOf(const std::string& companyCode, const std::string& event,
                                           const std::string& code, const std::string& firstCode,
                                           const std::string& lastCode);
    // Every batch of the company, oldest first, without their documents.
    std::vector<OutboxBatch> summaries(const std::string& companyCode);

  private:
    std::vector<OutboxBatch> read(const std::string& where, const std::function<void(Query&)>& bind,
                                  bool withDocuments);

    PayrollSession& session_;
};

// The current local time as the outbox keeps it, "yyyymmdd hh:nn:ss".
std::string outboxMoment();

}  // namespace payroll
