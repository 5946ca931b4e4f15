/*
 * Reads from the protocol tables what can be excluded and whom it concerns. addExcludableSends
 * runs one query for the log rows and, for events not sent in blocks, a second one beforehand for
 * the worker names, then joins the two in memory by code. blockWorkerReceipts breaks a logged
 * block down into its workers, and workerWithCpf resolves a CPF to a worker code. All of them only
 * read, through the session the caller passes.
 */
#include "screens/exclusion_queries.h"

#include <map>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "screens/pending_list.h"

namespace screens {

namespace {

// Shared by the log query and the name subquery, so that names are fetched for the same rows that
// are listed. Its three placeholders are bound in listed; a change to their number or order has to
// be made there too.
constexpr const char* listCondition =
    "PR_EMP = :company AND PR_REG = :event AND PR_DAT >= :since AND PR_RECIBO IS NOT NULL";

// Clears the time of day, so that a start of 14:30 becomes midnight and sends dated that same day
// still satisfy PR_DAT >= :since.
std::tm dayOf(const std::tm& moment) {
    std::tm day{};
    day.tm_year = moment.tm_year;
    day.tm_mon = moment.tm_mon;
    day.tm_mday = moment.tm_mday;
    return day;
}

// Binds company, event and day in the order their placeholders stand in listCondition. The SQL
// passed in must therefore contain that condition once and no placeholder of its own.
payroll::Query listed(payroll::PayrollSession& session, const std::string& sql,
                      const std::string& companyCode, const std::string& event,
                      const std::tm& since) {
    payroll::Query query(session, sql);
    query.bind(companyCode).bind(event).bind(dayOf(since));
    return query;
}

// The names of the workers the rows are about, read at once; of a code found in several
// companies, the first name read.
std::map<std::string, std::string> workerNames(payroll::PayrollSession& session,
                                               const std::string& companyCode,
                                               const std::string& event, const std::tm& since) {
    std::map<std::string, std::string> names;
    for (const payroll::Record& worker :
         listed(session,
                std::string("SELECT FP_COD, FP_NOM FROM FOLFUNCI WHERE FP_COD IN (SELECT PR_COD "
                            "FROM FOLESOCIAL_PROTOCOL WHERE ") +
                    listCondition + ") ORDER BY FP_COD",
                companyCode, event, since)
             .records()) {
        // emplace leaves an existing entry alone, which is what keeps the first name when a code
        // comes up again.
        names.emplace(worker.text("FP_COD"), worker.text("FP_NOM"));
    }
    return names;
}

// "NOME" of a block: its number in two characters, ") ", and its first and last worker code.
std::string blockName(const payroll::Record& logged) {
    // Block 7 with workers 000001 to 000050 reads " 7) 000001 a 000050", and block 12 starts with
    // "12) ". The cut to two characters also keeps the padding length below from dropping under
    // zero for a longer number.
    const std::string number = builders::firstCharacters(logged.text("PR_BLOCO"), 2);
    return std::string(2 - number.size(), ' ') + number + ") " + logged.text("PR_COD_I") + " a " +
           logged.text("PR_COD_F");
}

}  // namespace

void addExcludableSends(payroll::PayrollSession& session, const std::string& companyCode,
                        const std::string& event, const std::tm& since, ExclusionList& list) {
    // A block's row stands for a range of workers and is labelled from its own log row, so the
    // name query is skipped for these events.
    const bool block = event == "S-1200" || event == "S-1210";
    const auto names = block ? std::map<std::string, std::string>()
                             : workerNames(session, companyCode, event, since);
    for (const payroll::Record& logged :
         listed(session,
                std::string("SELECT PR_COD, PR_DAT, PR_HOR, PR_PROTOCOL, PR_RECIBO, PR_STATUS, "
                            "PR_BLOCO, PR_COD_I, PR_COD_F FROM FOLESOCIAL_PROTOCOL WHERE ") +
                    listCondition + " ORDER BY PR_EMP, PR_DAT, PR_HOR, PR_COD, PR_SEQ",
                companyCode, event, since)
             .records()) {
        // The SQL condition rules out only NULL receipts; one made of blanks gets past it and is
        // dropped here, before a row is added to the list.
        if (builders::trimmed(logged.text("PR_RECIBO")).empty()) continue;
        ExclusionList::Row& row = list.addRow();
        row[ExclusionList::Key] = logged.text("PR_COD");
        if (block) {
            row[ExclusionList::Text] = blockName(logged);
        } else if (const auto name = names.find(logged.text("PR_COD")); name != names.end()) {
            row[ExclusionList::Text] = name->second;
        }
        row[ExclusionList::Protocol] = logged.text("PR_PROTOCOL");
        row[ExclusionList::SentAt] = shownDate(logged.text("PR_DAT")) + " " + logged.text("PR_HOR");
        row[ExclusionList::Receipt] = logged.text("PR_RECIBO");
        row[ExclusionList::Mark] = logged.text("PR_STATUS");
        row[ExclusionList::FirstCode] = logged.text("PR_COD_I");
        row[ExclusionList::LastCode] = logged.text("PR_COD_F");
    }
}

// Both worker bounds are inclusive, so passing the same code as first and last yields just that
// worker. The pairs are worker code, then receipt.
std::vector<std::pair<std::string, std::string>> blockWorkerReceipts(
    payroll::PayrollSession& session, const std::string& companyCode, const std::string& event,
    const std::string& periodCode, const std::string& firstCode, const std::string& lastCode) {
    std::vector<std::pair<std::string, std::string>> workers;
    for (const payroll::Record& worker :
         payroll::Query(session,
                        "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_EMP = "
                        ":company AND PD_REG = :event AND PD_COD = :code AND PD_FUN >= :first "
                        "AND PD_FUN <= :last ORDER BY PD_EMP, PD_REG, PD_COD, PD_FUN")
             .bind(companyCode)
             .bind(event)
             .bind(periodCode)
             .bind(firstCode)
             .bind(lastCode)
             .records()) {
        workers.emplace_back(worker.text("PD_FUN"), worker.text("PD_RECIBO"));
    }
    return workers;
}

std::optional<std::string> workerWithCpf(payroll::PayrollSession& session,
                                         const std::string& companyCode, const std::string& cpf) {
    const auto worker =
        payroll::Query(session,
                       "SELECT FP_COD FROM FOLFUNCI WHERE FP_EMP = :company AND FP_CIC = :cpf")
            .bind(companyCode)
            .bind(cpf)
            .first();
    if (!worker) return std::nullopt;
    return worker->text("FP_COD");
}

}  // namespace screens
