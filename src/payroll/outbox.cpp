/*
 * Keeps batches of events in database tables, so that several sessions can send them without
 * sending one record twice. add() stores a batch as toSend and claims its sources; recordAnswer()
 * moves it to answered, settleInTransaction() moves it on from there, and closeInTransaction()
 * ends one that was sent. Those updates name the state they expect, so a session that comes too
 * late changes no row. Refusing, closing or deleting a batch frees its sources for another one.
 * The methods named InTransaction open no transaction themselves and rely on the caller's.
 */
#include "payroll/outbox.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <sstream>
#include <thread>

#include "payroll/optional_columns.h"
#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"
#include "payroll/process_identity.h"
#include "payroll/records.h"

namespace payroll {

namespace {

constexpr const char* tableName = "ESOCIAL_LOTE";
constexpr std::array outboxTables{"ESOCIAL_LOTE", "ESOCIAL_LOTE_EVENTO", "ESOCIAL_LOTE_FONTE"};

constexpr const char* summaryColumns =
    "LO_NUM, LO_EMP, LO_REG, LO_COD, LO_COD_I, LO_COD_F, LO_BLOCO, LO_STATUS, LO_GRUPO, "
    "LO_AMBIENTE, LO_SITUACAO, LO_PROTOCOL, LO_CD_RESPOSTA, LO_ENVIOS, LO_CRIADO, LO_RESPONDIDO, "
    "LO_RECEBIDO, LO_DONO, LO_DONO_ATE, LO_PROXIMA";

// The condition of the open states, for the statements that look for them.
constexpr const char* openCondition = "LO_SITUACAO IN (:toSend, :answered, :sent)";

// How often add() tries again when its transaction failed for another reason than a claimed
// source (two sessions drew the same number, or SQLite was busy).
constexpr int addAttempts = 8;

int number(const Record& row, std::string_view column) {
    const std::string& text = row.text(column);
    // An empty text counts as 0, as for the MAX of a table without rows; other text that isn't a
    // number makes std::stoi throw.
    return text.empty() ? 0 : std::stoi(text);
}

std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    // One space separates the identifiers and split() cuts at white space, so an identifier must
    // not contain any.
    for (const std::string& id : ids) text += (text.empty() ? "" : " ") + id;
    return text;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> ids;
    std::istringstream words(text);
    for (std::string id; words >> id;) ids.push_back(id);
    return ids;
}

// Creates the outbox tables, or the columns later versions added to them, where missing.
void createWhenMissing(PayrollSession& session) {
    const Provider provider = session.provider();
    const bool ownSchema = provider == Provider::SQLite || provider == Provider::PostgreSQL;
    // The dialect matters just for the two providers whose tables are created here; for the others
    // the loop continues or throws before using it.
    const SqlDialect dialect =
        provider == Provider::SQLite ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
    for (const char* name : outboxTables) {
        const TableDefinition& table = payrollTable(name);
        // The condition is false for each row, so the statement tests whether the table can be
        // queried without counting its contents.
        const std::string none = "SELECT COUNT(*) AS N FROM " + table.name + " WHERE 0 = 1";
        if (statementRuns(session, none)) {
            // On the other providers a table that exists is accepted as it is, without a look at
            // its columns.
            if (!ownSchema) continue;
            for (const ColumnDefinition& column : table.columns) {
                // Naming the column in the condition makes the statement fail where the column is
                // missing, while the result stays a count of 0.
                if (statementRuns(session, none + " AND " + column.name + " IS NULL")) continue;
                session.runWrite([&](soci::session& sql) {
                    sql << addColumnStatement(table, column.name, dialect);
                });
            }
            continue;
        }
        if (!ownSchema) {
            // The exception leaves the Outbox constructor, so no Outbox exists on a database
            // without its tables.
            throw std::runtime_error("A tabela " + table.name +
                                     " não existe no banco de dados. Crie-a com o script de sql/" +
                                     (provider == Provider::Oracle ? "oracle" : "sqlserver") +
                                     "/esocial_lote.sql antes de enviar.");
        }
        session.runWrite([&](soci::session& sql) {
            for (const std::string& statement : tableStatements(table, dialect)) sql << statement;
        });
    }
}

void bindOpenStates(Query& query) {
    // The three values fill the placeholders of openCondition in their order. Call this at the
    // point where the condition stands in the statement: after the protocol in
    // deleteInTransaction(), after the company in openBatches().
    query.bind(std::string(outbox_state::toSend))
        .bind(std::string(outbox_state::answered))
        .bind(std::string(outbox_state::sent));
}

// A holder column compared with a holder read before: Oracle keeps an empty text as NULL.
std::string sameHolder(const std::string& holder) {
    // The empty case has no placeholder, so the caller must bind the holder just when it isn't
    // empty, as take() does.
    return holder.empty() ? "(LO_DONO IS NULL OR LO_DONO = '')" : "LO_DONO = :holder";
}

}  // namespace

bool OutboxBatch::open() const {
    // These are the same three states as in openCondition; a change to one has to be made in the
    // other and in bindOpenStates().
    return state == outbox_state::toSend || state == outbox_state::answered ||
           state == outbox_state::sent;
}

std::optional<std::size_t> OutboxBatch::eventIndex(std::string_view id) const {
    // The index counts from 0, while LE_ORDEM counts from 1. It may lie beyond the end of
    // eventWorkers, which is empty when the identifiers came from LO_IDS.
    const auto found = std::find(eventIds.begin(), eventIds.end(), id);
    if (found == eventIds.end()) return std::nullopt;
    return static_cast<std::size_t>(found - eventIds.begin());
}

// Gives the keys that add() claims: one for each different worker, or a single key with firstCode
// when no event names a worker. Workers "A", "", "A" and "B" give two keys. Worker keys leave the
// detail empty, so two batches for the same worker, event, code and environment collide even if
// their firstCode differs.
std::vector<std::string> OutboxBatch::sources() const {
    std::vector<std::string> keys;
    for (const std::string& worker : eventWorkers) {
        if (worker.empty()) continue;
        std::string key = sourceKey(companyCode, event, code, "", worker, environment);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
    if (keys.empty()) {
        keys.push_back(sourceKey(companyCode, event, code, firstCode, "", environment));
    }
    return keys;
}

std::string sourceKey(const std::string& companyCode, const std::string& event,
                      const std::string& code, const std::string& detail, const std::string& worker,
                      int environment) {
    // Empty parts keep their separators, so a value can't slide into its neighbour's place:
    // company "1", event "E", code "C" and worker "7" without a detail give "1|E|C||7".
    const std::string key = companyCode + "|" + event + "|" + code + "|" + detail + "|" + worker;
    // Restricted production puts its number in front, so a record can be claimed there and in
    // production at the same time. Production keys have no prefix.
    return environment == restrictedProduction ? std::to_string(environment) + "|" + key : key;
}

SourceClaimed::SourceClaimed(int holdingBatch)
    : std::runtime_error("o lote " + std::to_string(holdingBatch) +
                         " já está enviando este registro"),
      holdingBatch_(holdingBatch) {}

OutboxConflict::OutboxConflict(int batch, std::string_view expected)
    : std::runtime_error("o lote " + std::to_string(batch) + " não está mais \"" +
                         std::string(expected) + "\": outra sessão já cuidou dele") {}

std::string outboxMoment(std::chrono::seconds later) {
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(later.count());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::array<char, 32> text{};
    // Year, month and day come first and each part has a fixed width, so comparing two moments as
    // text compares them in time: "20240105 09:30:00" sorts before "20240105 10:00:00". The 17
    // characters and the terminator fit in the array.
    std::strftime(text.data(), text.size(), "%Y%m%d %H:%M:%S", &local);
    return text.data();
}

// A batch is free for this session when it has no holder, when the holder is this session, or when
// the holding time is empty or past. The process is asked about last, once the stored values alone
// can't settle the question.
bool heldByOther(const OutboxBatch& batch, const std::string& thisSession) {
    if (batch.holder.empty() || batch.holder == thisSession) return false;
    if (batch.heldUntil.empty() || batch.heldUntil < outboxMoment()) return false;
    // "host process serial": the process decides whether the session may still be alive.
    const std::size_t serial = batch.holder.rfind(' ');
    // The part after the last space is the serial and is dropped: "host 4120 2" is looked up as
    // "host 4120". A holder without a space is passed on whole.
    return processMayBeRunning(serial == std::string::npos ? batch.holder
                                                           : batch.holder.substr(0, serial));
}

Outbox::Outbox(PayrollSession& session) : session_(session) {
    // The check sends a probe for each table and, where the schema is created here, for each
    // column, so it stands behind firstTime() instead of running for each Outbox.
    if (session.firstTime("outbox")) createWhenMissing(session);
}

// Stores the batch, its events and its claims in one transaction and returns the number drawn for
// it. SourceClaimed means that another batch holds one of the sources; other failures are tried
// again, and the last one is passed on. The caller sets heldUntil beforehand, while number,
// createdAt and holder are overwritten here.
int Outbox::add(OutboxBatch batch) {
    batch.createdAt = outboxMoment();
    batch.holder = session_.name();
    const std::vector<std::string> sources = batch.sources();
    for (int attempt = 1;; ++attempt) {
        try {
            session_.runWrite([&](soci::session&) {
                const auto last =
                    Query(session_, std::string("SELECT MAX(LO_NUM) AS N FROM ") + tableName)
                        .first();
                // The number is drawn anew in each attempt, because another session may have taken
                // the previous one. An empty table gives 0 + 1 = 1.
                batch.number = (last ? number(*last, "N") : 0) + 1;
                // The claims come first: a second session's insert of the same key waits for
                // this transaction and fails once it commits.
                for (const std::string& source : sources) {
                    Query(session_,
                          "INSERT INTO ESOCIAL_LOTE_FONTE (LF_FONTE, LF_LOTE) VALUES (:source, "
                          ":number)")
                        .bind(source)
                        .bind(batch.number)
                        .execute();
                }
                Query(session_,
                      std::string("INSERT INTO ") + tableName +
                          " (LO_NUM, LO_EMP, LO_REG, LO_COD, LO_COD_I, LO_COD_F, LO_BLOCO, "
                          "LO_STATUS, LO_GRUPO, LO_AMBIENTE, LO_SITUACAO, LO_PROTOCOL, "
                          "LO_CD_RESPOSTA, LO_ENVIOS, LO_CRIADO, LO_RESPONDIDO, LO_RECEBIDO, "
                          "LO_DONO, LO_DONO_ATE, LO_PROXIMA, LO_IDS, LO_DOCUMENTO) VALUES "
                          "(:number, :company, :event, :code, :first, :last, :block, :status, "
                          ":group, :environment, :state, '', 0, 0, :created, '', '', :holder, "
                          ":until, '', :ids, :document)")
                    .bind(batch.number)
                    .bind(batch.companyCode)
                    .bind(batch.event)
                    .bind(batch.code)
                    .bind(batch.firstCode)
                    .bind(batch.lastCode)
                    .bind(batch.block)
                    .bind(batch.logStatus)
                    .bind(batch.group)
                    .bind(batch.environment)
                    .bind(std::string(outbox_state::toSend))
                    .bind(batch.createdAt)
                    .bind(batch.holder)
                    .bind(batch.heldUntil)
                    .bind(joined(batch.eventIds))
                    .bind(batch.document)
                    .execute();
                // Events are numbered from 1 so that readEvents() can restore their order. A batch
                // may list fewer workers than events; the remaining events get an empty worker.
                for (std::size_t index = 0; index < batch.eventIds.size(); ++index) {
                    Query(session_,
                          "INSERT INTO ESOCIAL_LOTE_EVENTO (LE_LOTE, LE_ORDEM, LE_ID, LE_FUN) "
                          "VALUES (:number, :order, :id, :worker)")
                        .bind(batch.number)
                        .bind(static_cast<int>(index) + 1)
                        .bind(batch.eventIds[index])
                        .bind(index < batch.eventWorkers.size() ? batch.eventWorkers[index]
                                                                : std::string())
                        .execute();
                }
            });
            return batch.number;
        } catch (const std::exception&) {
            // The exception doesn't tell why the transaction failed, so the claims are looked up
            // afterwards. The failed attempt's own claims were rolled back, so a claim found here
            // belongs to a batch that was committed, and trying again would not help.
            for (const std::string& source : sources) {
                if (const auto holding = claimOf(source)) throw SourceClaimed(*holding);
            }
            if (attempt == addAttempts) throw;
            // The pause grows with each attempt, from 20 ms after the first to 140 ms after the
            // seventh, 560 ms in all. The eighth failure is thrown without a pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        }
    }
}

void Outbox::notePost(int batchNumber, const std::string& heldUntil) {
    session_.runWrite([&](soci::session&) {
        // The count is raised inside the statement, so it doesn't depend on a value read earlier.
        // The holder is overwritten without a test, so the session should already hold the batch
        // through add() or take().
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_ENVIOS = LO_ENVIOS + 1, LO_DONO = :holder, LO_DONO_ATE = "
                            ":until WHERE LO_NUM = :number")
            .bind(session_.name())
            .bind(heldUntil)
            .bind(batchNumber)
            .execute();
    });
}

bool Outbox::recordAnswer(int batchNumber, int answerCode, const std::string& protocol) {
    long long changed = 0;
    session_.runWrite([&](soci::session&) {
        // The expected state makes the answer count once: if the batch is no longer toSend,
        // nothing is written, the first answer's code and protocol stay, and the result is false.
        changed = Query(session_, std::string("UPDATE ") + tableName +
                                      " SET LO_SITUACAO = :state, LO_CD_RESPOSTA = :code, "
                                      "LO_PROTOCOL = :protocol, LO_RESPONDIDO = :moment WHERE "
                                      "LO_NUM = :number AND LO_SITUACAO = :expected")
                      .bind(std::string(outbox_state::answered))
                      .bind(answerCode)
                      .bind(protocol)
                      .bind(outboxMoment())
                      .bind(batchNumber)
                      .bind(std::string(outbox_state::toSend))
                      .execute();
    });
    return changed > 0;
}

void Outbox::settleInTransaction(int batchNumber, std::string_view state) {
    const long long changed =
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_SITUACAO = :state, LO_DONO = '' WHERE LO_NUM = :number AND "
                            "LO_SITUACAO = :expected")
            .bind(std::string(state))
            .bind(batchNumber)
            .bind(std::string(outbox_state::answered))
            .execute();
    // Throwing instead of returning false makes the caller's transaction fail too, so whatever it
    // wrote along with this state is not committed.
    if (changed == 0) throw OutboxConflict(batchNumber, outbox_state::answered);
    // A refused batch gives its sources back at once, so the records can be sent in a new batch.
    // In other states the claims stay until the batch is closed or deleted.
    if (state == outbox_state::refused) freeSources(batchNumber);
}

bool Outbox::closeByProtocol(const std::string& protocol, std::string_view state) {
    bool closed = false;
    // Wraps closeInTransaction() for callers that have no transaction of their own; the result is
    // false when no sent batch has the protocol.
    session_.runWrite([&](soci::session&) { closed = closeInTransaction(protocol, state); });
    return closed;
}

bool Outbox::closeInTransaction(const std::string& protocol, std::string_view state) {
    // Batches are stored with an empty protocol until they are answered, so an empty one
    // identifies no batch.
    if (protocol.empty()) return false;
    bool closed = false;
    for (const Record& row :
         Query(session_, std::string("SELECT LO_NUM FROM ") + tableName +
                             " WHERE LO_PROTOCOL = :protocol AND LO_SITUACAO = :expected")
             .bind(protocol)
             .bind(std::string(outbox_state::sent))
             .records()) {
        const int batchNumber = number(row, "LO_NUM");
        const long long changed =
            Query(session_, std::string("UPDATE ") + tableName +
                                " SET LO_SITUACAO = :state, LO_RECEBIDO = :moment, LO_DONO = '' "
                                "WHERE LO_NUM = :number AND LO_SITUACAO = :expected")
                .bind(std::string(state))
                .bind(outboxMoment())
                .bind(batchNumber)
                .bind(std::string(outbox_state::sent))
                .execute();
        // Another session may have closed the batch between the SELECT and this UPDATE. It then
        // has freed the sources as well, so the batch is skipped and doesn't count as closed here.
        if (changed == 0) continue;
        freeSources(batchNumber);
        closed = true;
    }
    return closed;
}

void Outbox::deleteInTransaction(const std::string& protocol) {
    // This test is essential: toSend is among the open states and such batches have an empty
    // protocol, so an empty argument would mark batches still waiting to be sent as deleted.
    if (protocol.empty()) return;
    Query query(session_, std::string("SELECT LO_NUM FROM ") + tableName +
                              " WHERE LO_PROTOCOL = :protocol AND " + openCondition);
    query.bind(protocol);
    bindOpenStates(query);
    for (const Record& row : query.records()) {
        const int batchNumber = number(row, "LO_NUM");
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_SITUACAO = :state, LO_RECEBIDO = :moment, LO_DONO = '' "
                            "WHERE LO_NUM = :number")
            .bind(std::string(outbox_state::deleted))
            .bind(outboxMoment())
            .bind(batchNumber)
            .execute();
        // The batch row and its events stay, marked as deleted; just the claims are removed, which
        // lets add() accept the same records again.
        freeSources(batchNumber);
    }
}

// Takes over a batch the caller has read before. heldByOther() judges that copy, and the update
// then requires the state and holder to be unchanged. If two sessions read the same free batch,
// the first update replaces the holder, the second finds no matching row and returns false.
bool Outbox::take(const OutboxBatch& batch, const std::string& heldUntil) {
    if (heldByOther(batch, session_.name())) return false;
    long long changed = 0;
    session_.runWrite([&](soci::session&) {
        Query update(session_, std::string("UPDATE ") + tableName +
                                   " SET LO_DONO = :me, LO_DONO_ATE = :until WHERE LO_NUM = "
                                   ":number AND LO_SITUACAO = :state AND " +
                                   sameHolder(batch.holder));
        update.bind(session_.name()).bind(heldUntil).bind(batch.number).bind(batch.state);
        // The placeholder exists just for a holder that isn't empty; binding a value without it
        // would leave one value too many.
        if (!batch.holder.empty()) update.bind(batch.holder);
        changed = update.execute();
    });
    return changed > 0;
}

void Outbox::consultNoSoonerThan(int batchNumber, const std::string& moment) {
    session_.runWrite([&](soci::session&) {
        // The moment is merely stored. read() returns it as nextConsultation, and the code that
        // consults has to respect it.
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_PROXIMA = :moment WHERE LO_NUM = :number")
            .bind(moment)
            .bind(batchNumber)
            .execute();
    });
}

std::optional<OutboxBatch> Outbox::find(int batchNumber) {
    // Reads the full batch, with its document and events, unlike the lists, which carry neither.
    auto found = read(
        "LO_NUM = :number", [&](Query& query) { query.bind(batchNumber); }, true);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<OutboxBatch> Outbox::findByProtocol(const std::string& protocol) {
    if (protocol.empty()) return std::nullopt;
    auto found = read(
        "LO_PROTOCOL = :protocol", [&](Query& query) { query.bind(protocol); }, false);
    if (found.empty()) return std::nullopt;
    // read() sorts by number, so the last entry is the newest batch if several share the protocol.
    // Its events are added here, but the document stays empty; use find() with the number to get
    // it.
    OutboxBatch batch = std::move(found.back());
    readEvents(batch);
    return batch;
}

std::vector<OutboxBatch> Outbox::openBatches(const std::string& companyCode) {
    return read(
        std::string("LO_EMP = :company AND ") + openCondition,
        [&](Query& query) {
            query.bind(companyCode);
            bindOpenStates(query);
        },
        false);
}

std::optional<int> Outbox::claimOf(const std::string& source) {
    // At most one claim per source is expected, because add() relies on a second insert of the
    // same key failing.
    const auto claim =
        Query(session_, "SELECT LF_LOTE FROM ESOCIAL_LOTE_FONTE WHERE LF_FONTE = :source")
            .bind(source)
            .first();
    if (!claim) return std::nullopt;
    return number(*claim, "LF_LOTE");
}

std::vector<OutboxBatch> Outbox::summaries(const std::string& companyCode) {
    // Summaries have no events, so sources() on one of them would give the single key with
    // firstCode and not the workers' keys. Read the batch with find() before using its events.
    return read(
        "LO_EMP = :company", [&](Query& query) { query.bind(companyCode); }, false);
}

void Outbox::readEvents(OutboxBatch& batch) {
    // Clearing first allows a batch to be read again without doubling its events. Both lists are
    // filled from the same row, so equal indexes belong to the same event.
    batch.eventIds.clear();
    batch.eventWorkers.clear();
    for (const Record& row : Query(session_,
                                   "SELECT LE_ID, LE_FUN FROM ESOCIAL_LOTE_EVENTO WHERE LE_LOTE = "
                                   ":number ORDER BY LE_ORDEM")
                                 .bind(batch.number)
                                 .records()) {
        batch.eventIds.push_back(row.text("LE_ID"));
        batch.eventWorkers.push_back(row.text("LE_FUN"));
    }
}

void Outbox::freeSources(int batchNumber) {
    // Deleting by batch number removes all its claims without building the keys again. This
    // belongs in the same transaction as the change of state; otherwise a batch could end while
    // its records stay blocked.
    Query(session_, "DELETE FROM ESOCIAL_LOTE_FONTE WHERE LF_LOTE = :number")
        .bind(batchNumber)
        .execute();
}

std::vector<OutboxBatch> Outbox::read(const std::string& where,
                                      const std::function<void(Query&)>& bind, bool withDocuments) {
    // The condition becomes part of the statement's text, so it should hold placeholders, with the
    // values supplied by the bind function in the same order. Documents and events are left out
    // unless asked for, since the events cost one more query per batch.
    Query query(session_, std::string("SELECT ") + summaryColumns +
                              (withDocuments ? ", LO_IDS, LO_DOCUMENTO" : "") + " FROM " +
                              tableName + " WHERE " + where + " ORDER BY LO_NUM");
    bind(query);
    std::vector<OutboxBatch> batches;
    for (const Record& row : query.records()) {
        OutboxBatch batch;
        batch.number = number(row, "LO_NUM");
        batch.companyCode = row.text("LO_EMP");
        batch.event = row.text("LO_REG");
        batch.code = row.text("LO_COD");
        batch.firstCode = row.text("LO_COD_I");
        batch.lastCode = row.text("LO_COD_F");
        batch.block = number(row, "LO_BLOCO");
        batch.logStatus = row.text("LO_STATUS");
        batch.group = number(row, "LO_GRUPO");
        // Batches kept before the environment was: production, the only one sent then.
        batch.environment =
            row.text("LO_AMBIENTE").empty() ? productionEnvironment : number(row, "LO_AMBIENTE");
        batch.state = row.text("LO_SITUACAO");
        batch.protocol = row.text("LO_PROTOCOL");
        batch.answerCode = number(row, "LO_CD_RESPOSTA");
        batch.posts = number(row, "LO_ENVIOS");
        batch.createdAt = row.text("LO_CRIADO");
        batch.answeredAt = row.text("LO_RESPONDIDO");
        batch.receivedAt = row.text("LO_RECEBIDO");
        batch.holder = row.text("LO_DONO");
        batch.heldUntil = row.text("LO_DONO_ATE");
        batch.nextConsultation = row.text("LO_PROXIMA");
        if (withDocuments) {
            batch.document = row.text("LO_DOCUMENTO");
            readEvents(batch);
            // Batches kept before their events were: the identifiers of LO_IDS.
            if (batch.eventIds.empty()) batch.eventIds = split(row.text("LO_IDS"));
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

}  // namespace payroll
