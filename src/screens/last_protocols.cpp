#include "screens/last_protocols.h"

#include <vector>

#include "payroll/records.h"
#include "screens/pending_list.h"
#include "screens/protocol_log.h"

namespace screens {

LastProtocols::LastProtocols(payroll::PayrollSession& session, const std::string& companyCode,
                             const std::string& protocolEvent)
    : protocolEvent_(protocolEvent), byDetail_(hasProtocolDetail(protocolEvent)) {
    // The newest send of each record first: a later send, accepted, replaces in the row an
    // earlier one the service refused.
    payroll::Query log(session,
                       "SELECT PR_COD, PR_COD_I, PR_PROTOCOL, PR_DAT, PR_HOR, PR_RECIBO, PR_STATUS "
                       "FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = :company AND PR_REG = :event "
                       "ORDER BY PR_EMP, PR_REG, PR_COD, PR_DAT DESC, PR_HOR DESC, PR_SEQ DESC");
    log.bind(companyCode).bind(protocolEvent);
    // A trial send (restricted production) is shown only for a record never sent for real, and
    // without its receipt, which is not the record's: the record is still to send.
    std::vector<const payroll::Record*> trials;
    const auto records = log.records();
    for (const payroll::Record& row : records) {
        // A NULL key or detail is equal to nothing, as in a WHERE condition.
        if (row.isNull("PR_COD") || (byDetail_ && row.isNull("PR_COD_I"))) continue;
        if (row.text("PR_STATUS") == trialStatus) {
            trials.push_back(&row);
            continue;
        }
        // An excluded event's receipt is not the record's any more: it is to send again.
        show(row, row.text("PR_STATUS") == excludedStatus ? "" : row.text("PR_RECIBO"));
    }
    for (const payroll::Record* row : trials) show(*row, "");
}

void LastProtocols::show(const payroll::Record& row, const std::string& receipt) {
    shown_.try_emplace(
        {row.text("PR_COD"), byDetail_ ? compactLoggedDate(row.text("PR_COD_I")) : ""},
        ShownProtocol{row.text("PR_PROTOCOL"),
                      shownDate(row.text("PR_DAT")) + " " + row.text("PR_HOR"), receipt});
}

const ShownProtocol* LastProtocols::find(const std::string& key, std::string_view rowText) const {
    const auto found =
        shown_.find(std::pair(key, byDetail_ ? protocolDetail(protocolEvent_, rowText) : ""));
    return found == shown_.end() ? nullptr : &found->second;
}

}  // namespace screens
