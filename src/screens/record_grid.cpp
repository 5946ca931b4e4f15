#include "screens/record_grid.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace screens {

RecordGrid::RecordGrid(std::string title)
    : title_(std::move(title)), rows_(initialRows, Row(columnCount)) {}

void RecordGrid::setKeyHeadings(std::string key, std::string text) {
    headings_[Key] = std::move(key);
    headings_[Text] = std::move(text);
}

std::vector<RecordGrid::Row> RecordGrid::filledRows() const {
    std::vector<Row> filled;
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(filled),
                 [](const Row& row) { return !row[Key].empty(); });
    return filled;
}

void RecordGrid::sortByColumn(std::size_t column) {
    if (column >= columnCount) return;
    std::stable_sort(rows_.begin(), rows_.end(), [column](const Row& left, const Row& right) {
        if (left[Key].empty() || right[Key].empty())
            return !left[Key].empty() && right[Key].empty();
        return left[column] < right[column];
    });
}

RecordGrid::Row& RecordGrid::rowFor(const std::string& key) {
    auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row[Key] == key; });
    return found != rows_.end() ? *found : nextEmptyRow();
}

RecordGrid::Row& RecordGrid::nextEmptyRow() {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [](const Row& row) { return row[Key].empty(); });
    if (found != rows_.end()) return *found;
    return rows_.emplace_back(columnCount);
}

}  // namespace screens
