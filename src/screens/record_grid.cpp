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
    keyIndex_.reset();
    std::stable_sort(rows_.begin(), rows_.end(), [column](const Row& left, const Row& right) {
        if (left[Key].empty() || right[Key].empty())
            return !left[Key].empty() && right[Key].empty();
        return left[column] < right[column];
    });
}

RecordGrid::Row& RecordGrid::rowFor(const std::string& key) {
    if (!keyIndex_) {
        keyIndex_.emplace();
        for (std::size_t position = 0; position < rows_.size(); ++position) {
            const std::string& rowKey = rows_[position][Key];
            if (!rowKey.empty()) keyIndex_->keyRows.try_emplace(rowKey, position);
        }
    }
    auto& keyRows = keyIndex_->keyRows;
    const auto found = key.empty() ? keyRows.end() : keyRows.find(key);
    // An empty row handed out for a key may have been left empty, or taken by another key.
    if (found != keyRows.end() && rows_[found->second][Key] == key) return rows_[found->second];
    // Rows before the search start are all filled: rowFor fills the grid from the top.
    std::size_t& empty = keyIndex_->emptySearchStart;
    while (empty < rows_.size() && !rows_[empty][Key].empty()) ++empty;
    if (empty == rows_.size()) rows_.emplace_back(columnCount);
    if (!key.empty()) keyRows.insert_or_assign(key, empty);
    return rows_[empty];
}

RecordGrid::Row& RecordGrid::nextEmptyRow() {
    // The caller writes a key the index does not know.
    keyIndex_.reset();
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [](const Row& row) { return row[Key].empty(); });
    if (found != rows_.end()) return *found;
    return rows_.emplace_back(columnCount);
}

}  // namespace screens
