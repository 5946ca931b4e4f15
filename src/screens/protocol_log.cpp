/*
 * Writes rows of the protocol log and derives the short codes that tell its records apart. Both
 * ways of writing a row end in writeProtocolRow, so the SQL stands in one place and the two differ
 * only in who owns the transaction. The other functions are text work without the database: they
 * cut fixed character positions out of a list row or a competence, so they depend on the exact
 * layout of that text.
 */
#include "screens/protocol_log.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "builders/conversions.h"
#include "payroll/records.h"

namespace screens {

namespace {

// The buffer must hold the text and its terminator, since strftime leaves no usable text when it
// runs out of room. The longest format used here gives 17 characters.
std::string formatted(const char* format, const std::tm& moment) {
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), format, &moment);
    return text.data();
}

constexpr std::array<std::string_view, 8> detailedEvents{
    "S-2205", "S-2206", "S-2210", "S-2221", "S-2230", vacationProtocolEvent, "S-2500", "S-2501"};

}  // namespace

void insertProtocolRow(payroll::PayrollSession& session, const ProtocolRow& row) {
    session.runWrite([&](soci::session&) { writeProtocolRow(session, row); });
}

void writeProtocolRow(payroll::PayrollSession& session, const ProtocolRow& row) {
    // Only the calendar fields are copied, so the bound date carries midnight; the time of day
    // goes to PR_HOR and PR_SEQ.
    std::tm day{};
    day.tm_year = row.sentAt.tm_year;
    day.tm_mon = row.sentAt.tm_mon;
    day.tm_mday = row.sentAt.tm_mday;
    payroll::Query(session,
                   "INSERT INTO FOLESOCIAL_PROTOCOL (PR_EMP, PR_REG, PR_COD, PR_DAT, PR_HOR, "
                   "PR_SEQ, PR_PROTOCOL, PR_STATUS, PR_RECIBO, PR_BLOCO, PR_COD_I, PR_COD_F) "
                   "VALUES (:company, :event, :code, :day, :time, :sequence, :protocol, "
                   ":status, :receipt, :block, :first, :last)")
        .bind(row.companyCode)
        .bind(row.event)
        .bind(row.code)
        .bind(day)
        .bind(formatted("%H:%M:%S", row.sentAt))
        .bind(formatted("%Y%m%d %H:%M:%S", row.sentAt))
        .bind(row.protocol)
        .bind(row.status)
        .bind(row.receipt)
        .bind(row.block)
        .bind(row.firstCode)
        .bind(row.lastCode)
        .execute();
}

std::string protocolDetail(std::string_view protocolEvent, std::string_view rowText) {
    // A date from the row text, "dd/mm/yyyy" from the character at start, as "ddmmyy".
    const auto compactDate = [&](std::size_t start) {
        // Positions count from 1. In "[A] 05/03/2024" with start 5, the day is at 5, the month at
        // 8 and the last two year digits at 13, giving "050324".
        return builders::characterRange(rowText, start, 2) +
               builders::characterRange(rowText, start + 3, 2) +
               builders::characterRange(rowText, start + 8, 2);
    };
    if (protocolEvent == "S-2230") return compactDate(5);
    // "[dd/mm/yyyy a dd/mm/yyyy] [" takes 27 characters, so the year starts at 28.
    if (protocolEvent == vacationProtocolEvent) return builders::characterRange(rowText, 28, 4);
    if (protocolEvent == "S-2205" || protocolEvent == "S-2206" || protocolEvent == "S-2210")
        return compactDate(1);
    if (protocolEvent == "S-2221") return compactDate(5);
    if (protocolEvent == "S-2500" || protocolEvent == "S-2501")
        return builders::trimmed(builders::characterRange(rowText, 1, 6));
    return {};
}

std::string compactLoggedDate(const std::string& detail) {
    // Only the length and the two slashes are tested. "05/03/2024" becomes "050324", and a detail
    // already in six characters passes through, so a second call changes nothing.
    if (detail.size() != 10 || detail[2] != '/' || detail[5] != '/') return detail;
    return detail.substr(0, 2) + detail.substr(3, 2) + detail.substr(8, 2);
}

// "03/2024" gives "202403", or "202413" when annual; 13 cannot clash with a real month.
std::string periodLogCode(std::string_view competence, bool annual) {
    return builders::characterRange(competence, 4, 4) +
           (annual ? std::string("13") : builders::characterRange(competence, 1, 2));
}

// The list it searches must keep the same events as the branches of protocolDetail: a new branch
// there needs its entry here.
bool hasProtocolDetail(std::string_view protocolEvent) {
    return std::find(detailedEvents.begin(), detailedEvents.end(), protocolEvent) !=
           detailedEvents.end();
}

}  // namespace screens
