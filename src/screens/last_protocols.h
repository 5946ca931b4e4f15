#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace screens {

// What a pending row shows of its last protocol row.
struct ShownProtocol {
    std::string protocol;  // PR_PROTOCOL
    std::string sentAt;    // PR_DAT as dd/mm/yyyy, a blank, PR_HOR
    std::string receipt;   // PR_RECIBO
};

// The protocol log of one company and event, reduced to the row each record shows: of the rows
// of the record's key — and, for the events told apart by protocolDetail, of its detail — the
// latest send, by date, time and then sequence (PR_SEQ, "yyyymmdd hh:nn:ss"), all descending; a
// trial send only when the record has no other.
// The log is read in one statement, so that a list of thousands of records does not query it
// once per record.
class LastProtocols {
  public:
    LastProtocols(payroll::PayrollSession& session, const std::string& companyCode,
                  const std::string& protocolEvent);

    // The row shown for the record of that key and list text; null when the log has none.
    const ShownProtocol* find(const std::string& key, std::string_view rowText) const;

  private:
    void show(const payroll::Record& row, const std::string& receipt);

    std::string protocolEvent_;
    bool byDetail_;
    // By PR_COD and PR_COD_I (empty for the events without a detail).
    std::map<std::pair<std::string, std::string>, ShownProtocol, std::less<>> shown_;
};

}  // namespace screens
