/*
 * Reads and deletes rows of FOLESOCIAL_PROTOCOL for the grid of sent batches. Both listings share
 * one column list and one loop that copies the records into the grid and then selects the first
 * row. Deletion takes its key cells from a grid listed earlier, runs its statements in one write
 * transaction and then lists afresh, so the grid passed in stays as it was and the caller must go
 * on with the one returned.
 */
#include <map>
#include <stdexcept>
#include <string>

#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/sent_batches.h"

namespace screens {

namespace {

// filtered() binds its three values in this order and without names, so a change to the order or
// number of parameters here has to be made there too.
constexpr const char* filterCondition =
    "PR_EMP = :company AND PR_REG = :event AND PR_DAT >= :since";

// Leaves hours, minutes and seconds at zero: 14:30 on 5 March becomes 00:00 that day, so that
// PR_DAT >= :since does not drop rows of the day itself.
std::tm dayOf(const std::tm& moment) {
    std::tm day{};
    day.tm_year = moment.tm_year;
    day.tm_mon = moment.tm_mon;
    day.tm_mday = moment.tm_mday;
    return day;
}

payroll::Query filtered(payroll::PayrollSession& session, std::string sql,
                        const SentBatchFilter& filter) {
    payroll::Query query(session, std::move(sql));
    query.bind(filter.companyCode).bind(filter.event).bind(dayOf(filter.since));
    return query;
}

// The names of the workers the listed rows are about, read at once: a worker code may be
// found in several companies, and the first name read is the one shown.
std::map<std::string, std::string> workerNames(payroll::PayrollSession& session,
                                               const SentBatchFilter& filter) {
    std::map<std::string, std::string> names;
    for (const payroll::Record& worker :
         filtered(session,
                  std::string("SELECT FP_COD, FP_NOM FROM FOLFUNCI WHERE FP_COD IN "
                              "(SELECT PR_COD FROM FOLESOCIAL_PROTOCOL WHERE ") +
                      filterCondition + ") ORDER BY FP_COD",
                  filter)
             .records()) {
        // emplace() leaves an entry that is already there, which is what keeps the first name when
        // a code comes again.
        names.emplace(worker.text("FP_COD"), worker.text("FP_NOM"));
    }
    return names;
}

constexpr const char* loggedColumns =
    "SELECT PR_COD, PR_DAT, PR_HOR, PR_SEQ, PR_PROTOCOL, PR_RECIBO, PR_STATUS, PR_BLOCO, "
    "PR_COD_I, PR_COD_F FROM FOLESOCIAL_PROTOCOL WHERE ";

void addLogged(SentBatches& batches, payroll::Query query,
               const std::map<std::string, std::string>& names) {
    for (const payroll::Record& logged : query.records()) {
        const auto name = names.find(logged.text("PR_COD"));
        // The values follow the field order of LoggedRow. All are strings, so two swapped here
        // would still compile and land in the wrong cells.
        batches.add({logged.text("PR_COD"), name == names.end() ? "" : name->second,
                     logged.text("PR_PROTOCOL"), logged.text("PR_DAT"), logged.text("PR_HOR"),
                     logged.text("PR_RECIBO"), logged.text("PR_STATUS"), logged.text("PR_BLOCO"),
                     logged.text("PR_COD_I"), logged.text("PR_COD_F"), logged.text("PR_SEQ")});
    }
    batches.select(0);
}

}  // namespace

SentBatches ListSentBatches(payroll::PayrollSession& session, const SentBatchFilter& filter) {
    if (!isSentBatchEvent(filter.event)) {
        throw std::invalid_argument("Evento desconhecido: " + filter.event + ".");
    }
    SentBatches batches(filter.event);
    // Only S-2200 rows show a worker name, so the query for names is spared for the other events.
    const auto names = filter.event == "S-2200" ? workerNames(session, filter)
                                                : std::map<std::string, std::string>{};
    addLogged(batches,
              filtered(session,
                       std::string(loggedColumns) + filterCondition +
                           " ORDER BY PR_EMP, PR_REG, PR_COD, PR_DAT, PR_HOR, PR_SEQ",
                       filter),
              names);
    return batches;
}

SentBatches ListProtocolBatches(payroll::PayrollSession& session, const std::string& companyCode,
                                const std::string& event, const std::string& protocol) {
    SentBatches batches(event);
    payroll::Query query(session, std::string(loggedColumns) +
                                      "PR_EMP = :company AND PR_REG = :event AND PR_PROTOCOL = "
                                      ":protocol ORDER BY PR_COD, PR_SEQ");
    query.bind(companyCode).bind(event).bind(protocol);
    addLogged(batches, std::move(query), {});
    return batches;
}

SentBatches deleteSelectedBatch(payroll::PayrollSession& session, const SentBatches& batches,
                                const SentBatchFilter& filter) {
    if (batches.canDeleteSelected()) {
        const SentBatches::Row& selected = batches.row(batches.selectedRow());
        const std::string& protocol = selected[SentBatches::Protocol];
        payroll::Outbox outbox(session);
        // The outbox and the log change in the same transaction, so a failure in the second step
        // does not leave the batch gone from the outbox with its rows still in the log.
        session.runWrite([&](soci::session&) {
            if (!protocol.empty()) {
                // Its batch leaves the outbox with it: the record may be sent again.
                outbox.deleteInTransaction(protocol);
                // Matches by protocol and not by record: with an S-2240 batch of three workers,
                // selecting one row removes all three.
                payroll::Query(session,
                               "DELETE FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = :company AND "
                               "PR_REG = :event AND PR_PROTOCOL = :protocol")
                    .bind(filter.companyCode)
                    .bind(batches.event())
                    .bind(protocol)
                    .execute();
                return;
            }
            // Every batch the service did not take shares the empty protocol: only this
            // record's row of that moment goes.
            payroll::Query(session,
                           "DELETE FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = :company AND "
                           "PR_REG = :event AND PR_COD = :code AND PR_SEQ = :sequence AND "
                           "(PR_PROTOCOL IS NULL OR PR_PROTOCOL = '')")
                .bind(filter.companyCode)
                .bind(batches.event())
                .bind(selected[SentBatches::Key])
                .bind(selected[SentBatches::Sequence])
                .execute();
        });
    }
    return ListSentBatches(session, filter);
}

}  // namespace screens
