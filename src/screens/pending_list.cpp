/*
 * Formats dates and amounts for the grids and implements PendingList, a record grid whose rows
 * also show the last logged protocol. AddPendingRow takes the row for a key, extends or replaces
 * its text, then fills the protocol cells from a log that the list loads once and keeps.
 */
#include "screens/pending_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "builders/conversions.h"

namespace screens {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string shownDate(std::string_view date) {
    // Only the length and the dashes are checked, so a date with a time after it comes back
    // unchanged.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::string(date);
    return std::string(date.substr(8, 2)) + "/" + std::string(date.substr(5, 2)) + "/" +
           std::string(date.substr(0, 4));
}

std::string FormatAmount9(std::string_view amount) {
    // Rounding to whole cents first keeps sign and digits consistent: -0.004 becomes 0 cents and
    // shows no minus. Empty text counts as 0.
    const long long cents =
        std::llround(std::stod(std::string(amount.empty() ? "0" : amount)) * 100);
    const unsigned long long whole = static_cast<unsigned long long>(std::llabs(cents)) / 100;
    std::string digits = std::to_string(whole);
    // The position is signed so that short numbers end the loop at once: "12" starts at -1, while
    // "1234567" gets points at 4 and 1, giving "1.234.567".
    for (auto position = static_cast<std::ptrdiff_t>(digits.size()) - 3; position > 0;
         position -= 3) {
        digits.insert(static_cast<std::size_t>(position), ".");
    }
    const auto fraction = static_cast<unsigned long long>(std::llabs(cents)) % 100;
    std::string text = (cents < 0 ? "-" : "") + digits + "," + (fraction < 10 ? "0" : "") +
                       std::to_string(fraction);
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    return text;
}

PendingList::PendingList(std::string title, std::string protocolEvent, std::string companyCode)
    : RecordGrid(std::move(title)),
      protocolEvent_(std::move(protocolEvent)),
      companyCode_(std::move(companyCode)) {}

void PendingList::AddPendingRow(payroll::PayrollSession& session, const std::string& key,
                                const std::string& text) {
    Row& row = rowFor(key);
    const bool changeList = startsWith(title(), "S-2205") || startsWith(title(), "S-2206");
    // A change row reads "dd/mm/yyyy (FIELD)": a further field changed on the same date joins
    // the row's labels.
    if (changeList && row[0] == key && row[1].substr(0, 10) == text.substr(0, 10)) {
        row[1] += builders::trimmed(builders::characterRange(text, 12, 20));
    } else {
        row[0] = key;
        row[1] = text;
    }
    // Another leave, vacation, change or accident of the same worker does not lend its protocol.
    if (!lastProtocols_) lastProtocols_.emplace(session, companyCode_, protocolEvent_);
    const ShownProtocol* last = lastProtocols_->find(row[Key], text);
    // Without a match the protocol cells stay as they are.
    if (!last) return;
    row[Protocol] = last->protocol;
    row[SentAt] = last->sentAt;
    row[Receipt] = last->receipt;
}

}  // namespace screens
