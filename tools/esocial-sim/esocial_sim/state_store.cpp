/*
 * Keeps the state of the service in one SQLite database: number counters, received batches,
 * accepted events and totalizers. The constructor creates or upgrades the tables, and the other
 * methods run their statements on the same session, so calls made inside inTransaction succeed or
 * fail together. Events are not deleted when excluded; they are marked with the receipt of the
 * exclusion, and the "live" queries skip marked ones while the find methods and eventsOfEmployer
 * still return them. Binds go by position, so the order of the soci::use calls must follow the
 * placeholders in the SQL text.
 */
#include "esocial_sim/state_store.h"

#include <soci/sqlite3/soci-sqlite3.h>

namespace esocial_sim {

namespace {

// Shared by the insert and the event queries, so its order is tied to eventFromRow and to the
// binds of saveAcceptedEvent; change all three together. The exclusion receipt is not in it: a new
// event takes the default '' and is therefore live.
constexpr const char* eventColumns =
    "id, recibo, hash_conteudo, tipo, raiz_empregador, cpf_trabalhador, per_apur, chave, "
    "protocolo, dh_recepcao, dh_processamento, documento, documento_recibo, chave_negocio, "
    "ambiente";
// Zero-based position of "ambiente" in eventColumns, after the 14 text columns 0 to 13. It moves
// when a text column is added before it.
constexpr std::size_t environmentColumn = 14;

// The text columns of a row, in order, into the fields.
void readTextColumns(const soci::row& row, std::initializer_list<std::string*> fields) {
    std::size_t column = 0;
    // A null would make get throw; the tables declare these columns NOT NULL.
    for (std::string* field : fields) *field = row.get<std::string>(column++);
}

// The binds of environmentCondition: one environment, or every one when the filter is empty.
struct EnvironmentBinds {
    // Filter 2 gives environment 2 and every 0, so only rows of environment 2 match. An empty
    // filter gives 0 and 1, and the second half of the condition then holds for each row.
    explicit EnvironmentBinds(EnvironmentFilter filter)
        : environment(filter.value_or(0)), every(filter ? 0 : 1) {}
    int environment;
    int every;
};
// Takes two binds, environment first and then every, after those of the conditions written before
// it.
constexpr const char* environmentCondition = "(ambiente = :ambiente OR :todos = 1)";

AcceptedEvent eventFromRow(const soci::row& row) {
    AcceptedEvent event;
    readTextColumns(
        row, {&event.id, &event.receipt, &event.contentHash, &event.kindCode, &event.employerRoot,
              &event.workerCpf, &event.period, &event.tableKey, &event.protocol, &event.receivedAt,
              &event.processedAt, &event.document, &event.receiptDocument, &event.businessKey});
    event.environment = row.get<int>(environmentColumn);
    return event;
}

}  // namespace

StateStore::StateStore(const std::filesystem::path& file)
    : sql_(*soci::factory_sqlite3(), "db=" + file.string() + " timeout=5") {
    sql_ << "CREATE TABLE IF NOT EXISTS contadores (nome TEXT PRIMARY KEY, valor INTEGER NOT NULL)";
    sql_ << "CREATE TABLE IF NOT EXISTS lotes (protocolo TEXT PRIMARY KEY, grupo INTEGER NOT NULL, "
            "tp_insc_empregador TEXT NOT NULL, nr_insc_empregador TEXT NOT NULL, "
            "tp_insc_transmissor TEXT NOT NULL, nr_insc_transmissor TEXT NOT NULL, "
            "ambiente INTEGER NOT NULL, dh_recepcao TEXT NOT NULL, recebido_ms INTEGER NOT NULL, "
            "lote TEXT NOT NULL, retorno TEXT NOT NULL)";
    // IF NOT EXISTS leaves an existing table as it is, so a column added to this text must also be
    // added in addMissingColumns to reach older files. The receipt is the primary key: saving a
    // second event with the same receipt throws. The id has no such constraint.
    sql_ << "CREATE TABLE IF NOT EXISTS eventos (id TEXT NOT NULL, recibo TEXT PRIMARY KEY, "
            "hash_conteudo TEXT NOT NULL, tipo TEXT NOT NULL, raiz_empregador TEXT NOT NULL, "
            "cpf_trabalhador TEXT NOT NULL, per_apur TEXT NOT NULL, chave TEXT NOT NULL, "
            "protocolo TEXT NOT NULL, dh_recepcao TEXT NOT NULL, dh_processamento TEXT NOT NULL, "
            "documento TEXT NOT NULL, documento_recibo TEXT NOT NULL, "
            "chave_negocio TEXT NOT NULL DEFAULT '', recibo_exclusao TEXT NOT NULL DEFAULT '', "
            "ambiente INTEGER NOT NULL DEFAULT 2)";
    sql_ << "CREATE TABLE IF NOT EXISTS totalizadores (id TEXT PRIMARY KEY, tipo TEXT NOT NULL, "
            "raiz_empregador TEXT NOT NULL, cpf_trabalhador TEXT NOT NULL, "
            "per_apur TEXT NOT NULL, ind_apuracao TEXT NOT NULL, recibo_base TEXT NOT NULL, "
            "documento TEXT NOT NULL, ambiente INTEGER NOT NULL DEFAULT 2)";
    // Must run before the indexes: eventos_chave names chave_negocio, and creating it on an older
    // table without that column would fail.
    addMissingColumns();
    sql_ << "CREATE INDEX IF NOT EXISTS eventos_hash ON eventos (hash_conteudo)";
    sql_ << "CREATE INDEX IF NOT EXISTS eventos_empregador ON eventos (raiz_empregador)";
    sql_ << "CREATE INDEX IF NOT EXISTS eventos_chave ON eventos (raiz_empregador, tipo, "
            "chave_negocio)";
    sql_ << "CREATE INDEX IF NOT EXISTS eventos_trabalhador ON eventos (raiz_empregador, tipo, "
            "cpf_trabalhador)";
}

// A state file of an earlier version of the service lacks the columns of the business rules;
// its events count with an empty key, as events no rule looks for. It also kept both
// environments in one: each older event goes to the environment its receipt names ("1.2." is
// restricted production), which is the tpAmb it was sent with, and each older totalizer to that
// of the receipt it totals.
void StateStore::addMissingColumns() {
    for (const char* column : {"chave_negocio", "recibo_exclusao"}) {
        addColumnIfMissing("eventos", column, "TEXT NOT NULL DEFAULT ''");
    }
    if (addColumnIfMissing("eventos", "ambiente", "INTEGER NOT NULL DEFAULT 2")) {
        // Runs only when the column was just added, so later starts leave the values alone. substr
        // counts from 1: the third character of "1.2.0000000000268136822" is 2.
        sql_ << "UPDATE eventos SET ambiente = CAST(substr(recibo, 3, 1) AS INTEGER)";
    }
    if (addColumnIfMissing("totalizadores", "ambiente", "INTEGER NOT NULL DEFAULT 2")) {
        sql_ << "UPDATE totalizadores SET ambiente = CAST(substr(recibo_base, 3, 1) AS INTEGER)";
    }
}

// True when the table lacked the column and got it.
bool StateStore::addColumnIfMissing(const std::string& table, const std::string& column,
                                    const std::string& definition) {
    // Table and column names cannot be bound, so they are written into the statement; the callers
    // pass fixed names.
    soci::rowset<soci::row> columns = sql_.prepare << "PRAGMA table_info(" << table << ")";
    for (const soci::row& present : columns) {
        // Field 1 of a table_info row is the column's name; field 0 is its position.
        if (present.get<std::string>(1) == column) return false;
    }
    // SQLite adds a NOT NULL column only with a default that is not null, so each definition
    // passed here carries one.
    sql_ << "ALTER TABLE " << table << " ADD COLUMN " << column << " " << definition;
    return true;
}

// Gives 1 for a counter not used before, then 2, 3 and so on, each counter on its own. Called
// inside inTransaction, a rollback also takes the number back, and it is handed out again.
std::int64_t StateStore::nextSequence(std::string_view counter) {
    const std::string name(counter);
    long long value = 0;
    // Starts as null because a query without a row leaves it untouched; that is what sends a new
    // counter to the insert below.
    soci::indicator found = soci::i_null;
    sql_ << "SELECT valor FROM contadores WHERE nome = :nome", soci::into(value, found),
        soci::use(name);
    if (found == soci::i_ok) {
        ++value;
        sql_ << "UPDATE contadores SET valor = :valor WHERE nome = :nome", soci::use(value),
            soci::use(name);
    } else {
        value = 1;
        sql_ << "INSERT INTO contadores (nome, valor) VALUES (:nome, :valor)", soci::use(name),
            soci::use(value);
    }
    return value;
}

// The protocol is the primary key, so saving the same protocol twice throws instead of replacing
// the first batch.
void StateStore::saveBatch(const StoredBatch& batch) {
    const long long receivedAtMillis = batch.receivedAtMillis;
    sql_ << "INSERT INTO lotes (protocolo, grupo, tp_insc_empregador, nr_insc_empregador, "
            "tp_insc_transmissor, nr_insc_transmissor, ambiente, dh_recepcao, recebido_ms, lote, "
            "retorno) VALUES (:protocolo, :grupo, :tpe, :nre, :tpt, :nrt, :ambiente, :dh, :ms, "
            ":lote, :retorno)",
        soci::use(batch.protocol), soci::use(batch.group), soci::use(batch.employerType),
        soci::use(batch.employerNumber), soci::use(batch.transmitterType),
        soci::use(batch.transmitterNumber), soci::use(batch.environment),
        soci::use(batch.receivedAt), soci::use(receivedAtMillis), soci::use(batch.batchDocument),
        soci::use(batch.processingAnswer);
}

std::optional<StoredBatch> StateStore::findBatch(std::string_view protocol) {
    const std::string key(protocol);
    StoredBatch batch;
    long long receivedAtMillis = 0;
    sql_ << "SELECT protocolo, grupo, tp_insc_empregador, nr_insc_empregador, "
            "tp_insc_transmissor, nr_insc_transmissor, ambiente, dh_recepcao, recebido_ms, lote, "
            "retorno FROM lotes WHERE protocolo = :protocolo",
        soci::into(batch.protocol), soci::into(batch.group), soci::into(batch.employerType),
        soci::into(batch.employerNumber), soci::into(batch.transmitterType),
        soci::into(batch.transmitterNumber), soci::into(batch.environment),
        soci::into(batch.receivedAt), soci::into(receivedAtMillis), soci::into(batch.batchDocument),
        soci::into(batch.processingAnswer), soci::use(key);
    // Without a row the fields were never filled, so the empty batch must not be returned.
    if (!sql_.got_data()) return std::nullopt;
    batch.receivedAtMillis = receivedAtMillis;
    return batch;
}

// Replaces the answer stored with the batch. An unknown protocol matches no row and passes without
// an error.
void StateStore::saveProcessingAnswer(std::string_view protocol, std::string_view answer) {
    const std::string key(protocol);
    const std::string text(answer);
    sql_ << "UPDATE lotes SET retorno = :retorno WHERE protocolo = :protocolo", soci::use(text),
        soci::use(key);
}

// The environment is always written from the event, so the column default of 2 plays no part for
// events saved here.
void StateStore::saveAcceptedEvent(const AcceptedEvent& event) {
    sql_ << "INSERT INTO eventos (" << eventColumns
         << ") VALUES (:id, :recibo, :hash, :tipo, :raiz, :cpf, :per, :chave, :protocolo, "
            ":dhr, :dhp, :documento, :documento_recibo, :chave_negocio, :ambiente)",
        soci::use(event.id), soci::use(event.receipt), soci::use(event.contentHash),
        soci::use(event.kindCode), soci::use(event.employerRoot), soci::use(event.workerCpf),
        soci::use(event.period), soci::use(event.tableKey), soci::use(event.protocol),
        soci::use(event.receivedAt), soci::use(event.processedAt), soci::use(event.document),
        soci::use(event.receiptDocument), soci::use(event.businessKey),
        soci::use(event.environment);
}

// Returns the earliest saved match, as rows come in rowid order and only the first is read.
// Excluded events count too; callers that care ask isExcluded. The column name becomes part of the
// SQL text, so it must be a fixed name and never a value from a request.
std::optional<AcceptedEvent> StateStore::findEventWhere(EnvironmentFilter environment,
                                                        const std::string& column,
                                                        std::string_view value) {
    // soci::use keeps a reference, so the bound text needs a named string that lives until the
    // statement has run.
    const std::string key(value);
    const EnvironmentBinds binds(environment);
    soci::row row;
    sql_ << "SELECT " << eventColumns << " FROM eventos WHERE " << column << " = :valor AND "
         << environmentCondition << " ORDER BY rowid",
        soci::into(row), soci::use(key), soci::use(binds.environment), soci::use(binds.every);
    if (!sql_.got_data()) return std::nullopt;
    return eventFromRow(row);
}

// Takes a plain environment and not a filter, so the same content sent to the other environment is
// not found.
std::optional<AcceptedEvent> StateStore::findByContentHash(int environment,
                                                           std::string_view hash) {
    return findEventWhere(environment, "hash_conteudo", hash);
}

// At most one event can match, since receipts are unique; the filter only decides whether an event
// of the other environment may be seen.
std::optional<AcceptedEvent> StateStore::findByReceipt(EnvironmentFilter environment,
                                                       std::string_view receipt) {
    return findEventWhere(environment, "recibo", receipt);
}

std::optional<AcceptedEvent> StateStore::findById(EnvironmentFilter environment,
                                                  std::string_view id) {
    return findEventWhere(environment, "id", id);
}

std::vector<AcceptedEvent> StateStore::eventsOfEmployer(EnvironmentFilter environment,
                                                        std::string_view employerRoot) {
    const std::string key(employerRoot);
    const EnvironmentBinds binds(environment);
    std::vector<AcceptedEvent> events;
    // The rows are fetched during the loop, so key and binds must outlive them. Reception times
    // are compared as text, and equal times fall back to the order of saving.
    soci::rowset<soci::row> rows =
        (sql_.prepare << "SELECT " << eventColumns << " FROM eventos WHERE raiz_empregador = :raiz "
                      << "AND " << environmentCondition << " ORDER BY dh_recepcao, rowid",
         soci::use(key), soci::use(binds.environment), soci::use(binds.every));
    for (const soci::row& row : rows) events.push_back(eventFromRow(row));
    return events;
}

// Any non-empty text here takes the event out of the live queries; an empty one would make it live
// again. No environment is needed, as receipts are unique over both.
void StateStore::markExcluded(std::string_view receipt, std::string_view exclusionReceipt) {
    const std::string key(receipt), by(exclusionReceipt);
    sql_ << "UPDATE eventos SET recibo_exclusao = :por WHERE recibo = :recibo", soci::use(by),
        soci::use(key);
}

bool StateStore::isExcluded(std::string_view receipt) {
    const std::string key(receipt);
    std::string by;
    sql_ << "SELECT recibo_exclusao FROM eventos WHERE recibo = :recibo", soci::into(by),
        soci::use(key);
    // An unknown receipt also gives false, so this does not tell whether the event exists.
    return sql_.got_data() && !by.empty();
}

// Common query of the liveEvents methods: events of one employer and environment, of the given
// kinds, not excluded, where one more column has the given value. The number of kinds varies, so
// the statement is built and bound by hand. An empty list of kinds gives "IN ()", which SQLite
// accepts and which matches nothing.
std::vector<AcceptedEvent> StateStore::liveEventsWhere(
    int environment, std::string_view employerRoot, const std::vector<std::string_view>& kindCodes,
    const std::string& column, std::string_view value) {
    std::vector<std::string> binds{std::string(employerRoot), std::string(value)};
    std::string kinds;
    for (std::string_view kind : kindCodes) {
        // The root and the value already take places 0 and 1, so two kinds give ":k2, :k3". The
        // name is built before the kind is appended, which keeps the number equal to its index in
        // binds.
        kinds += (kinds.empty() ? ":k" : ", :k") + std::to_string(binds.size());
        binds.emplace_back(kind);
    }
    soci::row row;
    soci::statement statement(sql_);
    statement.alloc();
    statement.prepare("SELECT " + std::string(eventColumns) +
                      " FROM eventos WHERE ambiente = :ambiente AND raiz_empregador = :raiz AND " +
                      column +
                      " = :valor AND recibo_exclusao = '' AND tipo IN (" + kinds +
                      ") ORDER BY rowid");
    statement.exchange(soci::into(row));
    statement.exchange(soci::use(environment));
    // The vector must be complete by now: soci holds references to its strings, and a later growth
    // could move them. After the environment, the order root, value, kinds matches the
    // placeholders.
    for (const std::string& bind : binds) statement.exchange(soci::use(bind));
    statement.define_and_bind();
    std::vector<AcceptedEvent> events;
    // execute(true) already fetches the first row, so it is read before fetch() is called. Each
    // fetch overwrites the same row object, which is why its fields are copied into an event each
    // time.
    if (statement.execute(true)) {
        do {
            events.push_back(eventFromRow(row));
        } while (statement.fetch());
    }
    return events;
}

// Events without a business key are stored with '', so an empty key here would match all of those
// and not none.
std::vector<AcceptedEvent> StateStore::liveEventsByKey(
    int environment, std::string_view employerRoot, const std::vector<std::string_view>& kindCodes,
    std::string_view businessKey) {
    return liveEventsWhere(environment, employerRoot, kindCodes, "chave_negocio", businessKey);
}

std::vector<AcceptedEvent> StateStore::liveEventsOfWorker(
    int environment, std::string_view employerRoot, const std::vector<std::string_view>& kindCodes,
    std::string_view workerCpf) {
    return liveEventsWhere(environment, employerRoot, kindCodes, "cpf_trabalhador", workerCpf);
}

std::vector<AcceptedEvent> StateStore::liveEventsOfKinds(
    int environment, std::string_view employerRoot, const std::vector<std::string_view>& kindCodes) {
    // This query needs no further condition, so the extra column repeats the employer test, which
    // is already true for each row that gets this far.
    return liveEventsWhere(environment, employerRoot, kindCodes, "raiz_empregador", employerRoot);
}

// Keys come in the order their events were saved, and a key used by several live events appears
// once for each of them.
std::vector<std::string> StateStore::liveTableKeys(int environment, std::string_view employerRoot,
                                                   std::string_view kindCode) {
    const std::string root(employerRoot), kind(kindCode);
    std::vector<std::string> keys;
    soci::rowset<std::string> rows =
        (sql_.prepare << "SELECT chave FROM eventos WHERE ambiente = :ambiente AND "
                         "raiz_empregador = :raiz AND tipo = :tipo AND recibo_exclusao = '' "
                         "ORDER BY rowid",
         soci::use(environment), soci::use(root), soci::use(kind));
    for (const std::string& key : rows) keys.push_back(key);
    return keys;
}

// The id is the primary key, so a totalizer saved twice under one id throws; nothing is replaced.
void StateStore::saveTotalizer(const StoredTotalizer& totalizer) {
    sql_ << "INSERT INTO totalizadores (id, tipo, raiz_empregador, cpf_trabalhador, per_apur, "
            "ind_apuracao, recibo_base, documento, ambiente) VALUES (:id, :tipo, :raiz, :cpf, "
            ":per, :ind, :recibo, :documento, :ambiente)",
        soci::use(totalizer.id), soci::use(totalizer.type), soci::use(totalizer.employerRoot),
        soci::use(totalizer.workerCpf), soci::use(totalizer.period),
        soci::use(totalizer.indApuracao), soci::use(totalizer.baseReceipt),
        soci::use(totalizer.document), soci::use(totalizer.environment);
}

// All five arguments must match exactly, compared as stored; the result is empty when nothing was
// totalized for them.
std::vector<StoredTotalizer> StateStore::totalizersOfPeriod(int environment, std::string_view type,
                                                            std::string_view employerRoot,
                                                            std::string_view period,
                                                            std::string_view indApuracao) {
    const std::string typeKey(type), rootKey(employerRoot), periodKey(period),
        indApuracaoKey(indApuracao);
    std::vector<StoredTotalizer> totalizers;
    soci::rowset<soci::row> rows =
        (sql_.prepare << "SELECT id, tipo, raiz_empregador, cpf_trabalhador, per_apur, "
                         "ind_apuracao, recibo_base, documento FROM totalizadores WHERE tipo = "
                         ":tipo AND raiz_empregador = :raiz AND per_apur = :per AND "
                         "ind_apuracao = :ind AND ambiente = :ambiente ORDER BY rowid",
         soci::use(typeKey), soci::use(rootKey), soci::use(periodKey), soci::use(indApuracaoKey),
         soci::use(environment));
    for (const soci::row& row : rows) {
        StoredTotalizer totalizer;
        readTextColumns(row, {&totalizer.id, &totalizer.type, &totalizer.employerRoot,
                              &totalizer.workerCpf, &totalizer.period, &totalizer.indApuracao,
                              &totalizer.baseReceipt, &totalizer.document});
        // The column is not selected because the query already fixes it, so it is filled in from
        // the argument.
        totalizer.environment = environment;
        totalizers.push_back(std::move(totalizer));
    }
    return totalizers;
}

// If work throws, commit is not reached: the transaction's destructor rolls everything back and
// the exception goes on to the caller. Calls must not be nested, as SQLite refuses to begin a
// transaction inside another.
void StateStore::inTransaction(const std::function<void()>& work) {
    soci::transaction transaction(sql_);
    work();
    transaction.commit();
}

}  // namespace esocial_sim
