/*
 * Turns log rows into the cells of a record grid and answers what may be done with them. The event
 * given to the constructor decides the description cell: a worker name, a range of workers or
 * nothing. Rows are added one at a time, and the hidden sequence cell that add() fills is what the
 * deletion later reads to find a single log row again.
 */
#include "screens/sent_batches.h"

#include <algorithm>
#include <utility>

#include "screens/pending_list.h"

namespace screens {

namespace {

// The block number in two characters, as the description of a block shows it.
std::string blockNumber(const std::string& block) {
    // A missing character becomes a leading space, so that the numbers align: "3" gives " 3", an
    // empty block gives two spaces and "123" keeps "12".
    if (block.size() >= 2) return block.substr(0, 2);
    return std::string(2 - block.size(), ' ') + block;
}

}  // namespace

const std::vector<std::string_view>& sentBatchEvents() {
    static const std::vector<std::string_view> events{
        "S-1000", "S-1005", "S-1010", "S-1020", "S-1030", "S-1035", "S-1040", "S-1050",
        "S-1060", "S-1070", "S-1080", "S-1200", "S-1202", "S-1207", "S-1210", "S-1250",
        "S-1260", "S-1270", "S-1280", "S-1295", "S-1298", "S-1299", "S-1300", "S-2190",
        "S-2200", "S-2205", "S-2206", "S-2210", "S-2220", "S-2221", "S-2230", "S-2230-Férias",
        "S-2240", "S-2241", "S-2250", "S-2260", "S-2298", "S-2299", "S-2300", "S-2306",
        "S-2399", "S-2400", "S-2500", "S-2501", "S-3000"};
    return events;
}

bool isSentBatchEvent(std::string_view event) {
    const auto& events = sentBatchEvents();
    return std::find(events.begin(), events.end(), event) != events.end();
}

SentBatches::SentBatches(std::string event)
    : RecordGrid(std::string(browserTitle)), event_(std::move(event)) {}

bool SentBatches::isBlockEvent() const { return event_ == "S-1200" || event_ == "S-1210"; }

void SentBatches::add(const LoggedRow& logged) {
    Row& row = nextEmptyRow();
    // The hidden cells lie past the grid's own columns, so the row must be widened before they are
    // written.
    row.resize(cellCount);
    row[Key] = logged.code;
    if (event_ == "S-2200") {
        row[Text] = logged.workerName;
    } else if (isBlockEvent()) {
        // Block "3" with the keys "0101" and "0150" reads " 3) 0101 a 0150".
        row[Text] = blockNumber(logged.block) + ") " + logged.firstCode + " a " + logged.lastCode;
    }
    row[Protocol] = logged.protocol;
    row[SentAt] = shownDate(logged.day) + " " + logged.time;
    row[Receipt] = logged.receipt;
    row[Mark] = logged.status;
    row[FirstCode] = logged.firstCode;
    row[LastCode] = logged.lastCode;
    row[Sequence] = logged.sequence;
}

bool SentBatches::canFetchReceipts() const { return !rows().front()[Key].empty(); }

bool SentBatches::canDeleteSelected() const {
    const Row& selected = row(selectedRow());
    return !selected[Key].empty() && selected[Receipt].empty();
}

}  // namespace screens
