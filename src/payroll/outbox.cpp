#include "payroll/outbox.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace payroll {

namespace {

constexpr const char* tableName = "ESOCIAL_LOTE";

constexpr const char* summaryColumns =
    "LO_NUM, LO_EMP, LO_REG, LO_COD, LO_COD_I, LO_COD_F, LO_BLOCO, LO_STATUS, LO_GRUPO, "
    "LO_SITUACAO, LO_PROTOCOL, LO_CD_RESPOSTA, LO_ENVIOS, LO_CRIADO, LO_RESPONDIDO, LO_RECEBIDO";

// The condition of the open states, for the statements that look for them.
constexpr const char* openCondition = "LO_SITUACAO IN (:toSend, :answered, :sent)";

int number(const Record& row, std::string_view column) {
    const std::string& text = row.text(column);
    return text.empty() ? 0 : std::stoi(text);
}

std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : " ") + id;
    return text;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> ids;
    std::istringstream words(text);
    for (std::string id; words >> id;) ids.push_back(id);
    return ids;
}

bool tableExists(PayrollSession& session) {
    try {
        Query(session, std::string("SELECT COUNT(*) AS N FROM ") + tableName + " WHERE LO_NUM = 0")
            .first();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void createWhenMissing(PayrollSession& session) {
    if (tableExists(session)) return;
    const Provider provider = session.provider();
    if (provider != Provider::SQLite && provider != Provider::PostgreSQL) {
        throw std::runtime_error(std::string("A tabela ") + tableName +
                                 " não existe no banco de dados. Crie-a com o "
                                 "script de sql/" +
                                 (provider == Provider::Oracle ? "oracle" : "sqlserver") +
                                 "/esocial_lote.sql antes de enviar.");
    }
    const SqlDialect dialect =
        provider == Provider::SQLite ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
    session.runWrite([&](soci::session& sql) {
        for (const std::string& statement : tableStatements(payrollTable(tableName), dialect)) {
            sql << statement;
        }
    });
}

void bindOpenStates(Query& query) {
    query.bind(std::string(outbox_state::toSend))
        .bind(std::string(outbox_state::answered))
        .bind(std::string(outbox_state::sent));
}

}  // namespace

bool OutboxBatch::open() const {
    return state == outbox_state::toSend || state == outbox_state::answered ||
           state == outbox_state::sent;
}

std::string outboxMoment() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d %H:%M:%S", &local);
    return text.data();
}

Outbox::Outbox(PayrollSession& session) : session_(session) { createWhenMissing(session); }

int Outbox::add(OutboxBatch batch) {
    batch.createdAt = outboxMoment();
    session_.runWrite([&](soci::session&) {
        const auto last =
            Query(session_, std::string("SELECT MAX(LO_NUM) AS N FROM ") + tableName).first();
        batch.number = (last ? number(*last, "N") : 0) + 1;
        Query(session_,
              std::string("INSERT INTO ") + tableName +
                  " (LO_NUM, LO_EMP, LO_REG, LO_COD, LO_COD_I, LO_COD_F, LO_BLOCO, LO_STATUS, "
                  "LO_GRUPO, LO_SITUACAO, LO_PROTOCOL, LO_CD_RESPOSTA, LO_ENVIOS, LO_CRIADO, "
                  "LO_RESPONDIDO, LO_RECEBIDO, LO_IDS, LO_DOCUMENTO) VALUES (:number, :company, "
                  ":event, :code, :first, :last, :block, :status, :group, :state, '', 0, 0, "
                  ":created, '', '', :ids, :document)")
            .bind(batch.number)
            .bind(batch.companyCode)
            .bind(batch.event)
            .bind(batch.code)
            .bind(batch.firstCode)
            .bind(batch.lastCode)
            .bind(batch.block)
            .bind(batch.logStatus)
            .bind(batch.group)
            .bind(std::string(outbox_state::toSend))
            .bind(batch.createdAt)
            .bind(joined(batch.eventIds))
            .bind(batch.document)
            .execute();
    });
    return batch.number;
}

void Outbox::notePost(int batchNumber) {
    session_.runWrite([&](soci::session&) {
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_ENVIOS = LO_ENVIOS + 1 WHERE LO_NUM = :number")
            .bind(batchNumber)
            .execute();
    });
}

void Outbox::recordAnswer(int batchNumber, int answerCode, const std::string& protocol) {
    session_.runWrite([&](soci::session&) {
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_SITUACAO = :state, LO_CD_RESPOSTA = :code, LO_PROTOCOL = "
                            ":protocol, LO_RESPONDIDO = :moment WHERE LO_NUM = :number")
            .bind(std::string(outbox_state::answered))
            .bind(answerCode)
            .bind(protocol)
            .bind(outboxMoment())
            .bind(batchNumber)
            .execute();
    });
}

void Outbox::settleInTransaction(int batchNumber, std::string_view state) {
    Query(session_,
          std::string("UPDATE ") + tableName + " SET LO_SITUACAO = :state WHERE LO_NUM = :number")
        .bind(std::string(state))
        .bind(batchNumber)
        .execute();
}

void Outbox::closeByProtocol(const std::string& protocol, std::string_view state) {
    if (protocol.empty()) return;
    session_.runWrite([&](soci::session&) {
        Query(session_, std::string("UPDATE ") + tableName +
                            " SET LO_SITUACAO = :state, LO_RECEBIDO = :moment WHERE "
                            "LO_PROTOCOL = :protocol")
            .bind(std::string(state))
            .bind(outboxMoment())
            .bind(protocol)
            .execute();
    });
}

std::optional<OutboxBatch> Outbox::find(int batchNumber) {
    auto found = read(
        "LO_NUM = :number", [&](Query& query) { query.bind(batchNumber); }, true);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<OutboxBatch> Outbox::openBatches(const std::string& companyCode) {
    return read(
        std::string("LO_EMP = :company AND ") + openCondition,
        [&](Query& query) {
            query.bind(companyCode);
            bindOpenStates(query);
        },
        true);
}

std::optional<OutboxBatch> Outbox::openBatchOf(const std::string& companyCode,
                                               const std::string& event, const std::string& code,
                                               const std::string& firstCode,
                                               const std::string& lastCode) {
    auto found = read(
        std::string("LO_EMP = :company AND LO_REG = :event AND LO_COD = :code AND LO_COD_I = "
                    ":first AND LO_COD_F = :last AND ") +
            openCondition,
        [&](Query& query) {
            query.bind(companyCode).bind(event).bind(code).bind(firstCode).bind(lastCode);
            bindOpenStates(query);
        },
        false);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<OutboxBatch> Outbox::summaries(const std::string& companyCode) {
    return read(
        "LO_EMP = :company", [&](Query& query) { query.bind(companyCode); }, false);
}

std::vector<OutboxBatch> Outbox::read(const std::string& where,
                                      const std::function<void(Query&)>& bind, bool withDocuments) {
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
        batch.state = row.text("LO_SITUACAO");
        batch.protocol = row.text("LO_PROTOCOL");
        batch.answerCode = number(row, "LO_CD_RESPOSTA");
        batch.posts = number(row, "LO_ENVIOS");
        batch.createdAt = row.text("LO_CRIADO");
        batch.answeredAt = row.text("LO_RESPONDIDO");
        batch.receivedAt = row.text("LO_RECEBIDO");
        if (withDocuments) {
            batch.eventIds = split(row.text("LO_IDS"));
            batch.document = row.text("LO_DOCUMENTO");
        }
        batches.push_back(std::move(batch));
    }
    return batches;
}

}  // namespace payroll
