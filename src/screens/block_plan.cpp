/*
 * Turns a record list into the row ranges that go out together and the grid that shows them. One
 * pass finds where the ordinary rows end, a second cuts them into blocks, a third gathers the
 * bracketed rows behind them, and the grid is derived last from the finished ranges, so a grid row
 * and its block share an index.
 */
#include "screens/block_plan.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace screens {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool othersRow(const RecordGrid::Row& row) {
    return startsWith(row[RecordGrid::Text], "[P]") || startsWith(row[RecordGrid::Text], "[A]");
}

}  // namespace

BlockPlan PlanBlocks(const RecordGrid& records) {
    const auto& rows = records.rows();
    std::optional<std::size_t> lastOrdinary;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row][RecordGrid::Key].empty() && !startsWith(rows[row][RecordGrid::Text], "[")) {
            lastOrdinary = row;
        }
    }
    BlockPlan plan;
    // With the last ordinary row at index 119 the count is 120 and the blocks are 0-49, 50-99 and
    // 100-119; with no ordinary row the count is 0 and the loop adds nothing.
    const std::size_t ordinaryCount = lastOrdinary ? *lastOrdinary + 1 : 0;
    for (std::size_t first = 0; first < ordinaryCount; first += BlockPlan::blockSize) {
        plan.blocks.push_back({first, std::min(first + BlockPlan::blockSize, ordinaryCount) - 1});
    }
    std::optional<BlockRange> others;
    for (std::size_t row = ordinaryCount; row < rows.size(); ++row) {
        if (!othersRow(rows[row])) continue;
        if (!others) others = BlockRange{row, row};
        others->last = row;
    }
    if (others) plan.blocks.push_back(*others);

    for (std::size_t block = 0; block < plan.blocks.size(); ++block) {
        BlockGrid::Row row;
        row[BlockGrid::Number] = std::to_string(block + 1);
        row[BlockGrid::FirstKey] = rows[plan.blocks[block].first][RecordGrid::Key];
        row[BlockGrid::LastKey] = rows[plan.blocks[block].last][RecordGrid::Key];
        plan.grid.rows.push_back(std::move(row));
    }
    return plan;
}

}  // namespace screens
