/*
 * Builds remuneration lists of chosen sizes and checks how the planner cuts them into blocks.
 * Ordinary workers go in runs of up to fifty, and the prefixed rows after them share one block of
 * their own, even when the last ordinary run has room left. The plan holds the result twice, as
 * grid rows showing worker keys and as a table of row positions, and the two must stay the same
 * length.
 */
#include "screens/block_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using screens::BlockGrid;
using screens::BlockPlan;
using screens::RecordGrid;

namespace {

// A remuneration list: the ordinary workers, then the partners ("[P] ") and the self-employed
// ("[A] "), keyed by their position from 1.
class RemunerationList : public RecordGrid {
  public:
    RemunerationList(std::size_t ordinary, std::size_t partners, std::size_t selfEmployed)
        : RecordGrid("S-1200 - Remuneração do Trabalhador") {
        add("", ordinary);
        add("[P] ", partners);
        add("[A] ", selfEmployed);
    }

  private:
    void add(const std::string& prefix, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            // The counter runs on through all three calls, so with 120 ordinary workers the first
            // partner gets key "121".
            const std::string key = std::to_string(++listed_);
            Row& row = rowFor(key);
            row[Key] = key;
            row[Text] = prefix + "TRABALHADOR";
        }
    }
    // Set before the constructor body runs, so the calls to add made there start from 0.
    std::size_t listed_ = 0;
};

// Each block as "first-last" of the keys (rows counted from 1).
std::vector<std::string> blockKeys(const BlockPlan& plan) {
    std::vector<std::string> shown;
    for (const BlockGrid::Row& row : plan.grid.rows) {
        shown.push_back(row[BlockGrid::Number] + ":" + row[BlockGrid::FirstKey] + "-" +
                        row[BlockGrid::LastKey]);
    }
    return shown;
}

TEST(BlockPlanTest, OrdinaryWorkersInFiftiesThenPartnersAndSelfEmployedInOneBlock) {
    const struct {
        const char* name;
        std::size_t ordinary, partners, selfEmployed;
        std::vector<std::string> blocks;
    } cases[] = {
        {"exemplo", 120, 3, 2, {"1:1-50", "2:51-100", "3:101-120", "4:121-125"}},
        {"só sócios", 0, 3, 0, {"1:1-3"}},
        {"só comuns", 50, 0, 0, {"1:1-50"}},
        {"lista vazia", 0, 0, 0, {}},
        // Beyond what the window's 30 rows held: nobody is left out.
        {"mais de 1500", 1551, 1, 0, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const BlockPlan plan =
            screens::PlanBlocks(RemunerationList(row.ordinary, row.partners, row.selfEmployed));
        // This list is too long to spell out, so its count and tail are checked: 1551 ordinary
        // workers make 31 full blocks and one block of a single worker, and the partner makes the
        // 33rd.
        if (row.ordinary > 1500) {
            const std::vector<std::string> blocks = blockKeys(plan);
            ASSERT_EQ(blocks.size(), 33U);
            EXPECT_EQ(blocks[30], "31:1501-1550");
            EXPECT_EQ(blocks[31], "32:1551-1551");
            EXPECT_EQ(blocks[32], "33:1552-1552");
            continue;
        }
        EXPECT_EQ(blockKeys(plan), row.blocks);
        EXPECT_EQ(plan.blocks.size(), plan.grid.rows.size());
    }
}

TEST(BlockPlanTest, BlockTableHoldsTheGridRowsOfEachBlock) {
    const BlockPlan plan = screens::PlanBlocks(RemunerationList(120, 3, 2));
    ASSERT_EQ(plan.blocks.size(), 4U);
    // Positions count from 0 and both ends are included, so keys 101 to 120 are rows 100 to 119.
    EXPECT_EQ(plan.blocks[2].first, 100U);
    EXPECT_EQ(plan.blocks[2].last, 119U);
    EXPECT_EQ(plan.blocks[3].first, 120U);
    EXPECT_EQ(plan.blocks[3].last, 124U);
    EXPECT_EQ(plan.grid.headings[BlockGrid::Number], "BLOCO");
    EXPECT_EQ(plan.grid.headings[BlockGrid::Receipt], "RECIBO");
}

}  // namespace
