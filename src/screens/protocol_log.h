#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "payroll/payroll_session.h"

namespace screens {

// The event code of the vacation list in the protocol log and the sent-batch browser.
inline constexpr std::string_view vacationProtocolEvent = "S-2230-Férias";

// One row of the protocol log FOLESOCIAL_PROTOCOL: one send of a record, of a block of the
// period events or of a worker of a block.
struct ProtocolRow {
    std::string companyCode;  // PR_EMP
    std::string event;        // PR_REG: "S-2200", "S-2230-Férias", "S-1200", ...
    std::string code;         // PR_COD: the record's key, or the competence "YYYYMM"
    std::tm sentAt{};         // local time: PR_DAT, PR_HOR "hh:nn:ss", PR_SEQ "yyyymmdd hh:nn:ss"
    std::string protocol;     // PR_PROTOCOL; empty when the service did not take the batch
    // PR_STATUS: "0", or "M"/"A" for the monthly and annual blocks; trialStatus for a send to
    // the restricted-production environment.
    std::string status = "0";
    std::string receipt;    // PR_RECIBO, set when the receipt is fetched
    int block = 0;          // PR_BLOCO
    std::string firstCode;  // PR_COD_I: see protocolDetail; a block's first key
    std::string lastCode;   // PR_COD_F: a block's last key
};

// PR_STATUS of a send to the restricted-production environment (tpAmb 2): its receipt proves
// nothing, so it never counts as the record's.
inline constexpr std::string_view trialStatus = "R";
// PR_STATUS of a send whose event an accepted S-3000 excluded: the row keeps its receipt, which
// no longer stands for the record, so the record is pending again.
inline constexpr std::string_view excludedStatus = "E";
// The SQL condition that leaves out the rows whose receipt is not the record's: the trial sends
// and the excluded events.
inline constexpr std::string_view notTrialRow = "COALESCE(PR_STATUS, '') NOT IN ('R', 'E')";

// Writes the row in a transaction of its own.
void insertProtocolRow(payroll::PayrollSession& session, const ProtocolRow& row);
// Writes the row in the caller's transaction, beside what must be written with it.
void writeProtocolRow(payroll::PayrollSession& session, const ProtocolRow& row);

// What tells two records of one worker apart in the log (PR_COD_I, which the payroll's own
// table holds in 6 characters), from the row text of the pending list: the leave date for S-2230
// ("[A] dd/mm/yyyy - ..."), the year of the period for the vacations ("[dd/mm/yyyy a
// dd/mm/yyyy] [yyyy] ..."), the change date of S-2205 and S-2206 and the accident date of S-2210
// (the first 10 characters of their text), the collection date of S-2221 ("[A] dd/mm/yyyy"),
// every date as "ddmmyy"; the claimant of a lawsuit (S-2500, S-2501: the text is its code).
// Empty for every other event.
std::string protocolDetail(std::string_view protocolEvent, std::string_view rowText);
// A detail logged as "dd/mm/yyyy" before dates were kept as "ddmmyy", as it is kept now; any
// other detail as it is.
std::string compactLoggedDate(const std::string& detail);

// The code a block of a periodic event is logged under (PR_COD, PD_COD): "yyyymm" of the
// competence "MM/YYYY", or "yyyy13" for the annual (13th salary) kind.
std::string periodLogCode(std::string_view competence, bool annual);
// Whether the event's records are told apart by protocolDetail.
bool hasProtocolDetail(std::string_view protocolEvent);

}  // namespace screens
