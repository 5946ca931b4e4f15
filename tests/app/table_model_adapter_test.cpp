/*
 * Reads two kinds of grid through the same Qt model adapter and compares row counts, headers and
 * cell texts. A model tester is attached before a grid is set, so it also watches the change from
 * an empty model to a filled one.
 */
#include "app/table_model_adapter.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "screens/block_plan.h"

namespace {

// A grid whose rows the test writes, as a screen does.
class FilledGrid : public screens::RecordGrid {
  public:
    void add(const std::string& key, const std::string& text) {
        Row& row = rowFor(key);
        row[Key] = key;
        row[Text] = text;
    }
};

TEST(TableModelAdapter, ShowsTheRecordGridAndFollowsItsChanges) {
    FilledGrid grid;
    app::TableModelAdapter model;
    // In fatal mode a broken model rule, such as a wrong row count signal, aborts the test at
    // once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);

    model.setGrid(&grid);
    // A grid without records still shows its initial blank rows.
    EXPECT_EQ(model.rowCount(), static_cast<int>(screens::RecordGrid::initialRows));
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "REGISTRO");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "ULTIMO PROTOCOLO");

    grid.add("000002", "JOSÉ DA SILVA");
    grid.add("000001", "ANA SOUZA");
    grid.sortByColumn(screens::RecordGrid::Text);
    // The rows were changed directly in the grid, so the model is told to refresh before its cells
    // are read. "ANA SOUZA" was added second but sorts first, and key "000002" moves to row 1
    // together with its text.
    model.refresh();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "ANA SOUZA");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString::fromUtf8("JOSÉ DA SILVA"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "000002");
    EXPECT_TRUE(model.data(model.index(2, 0)).toString().isEmpty());
}

TEST(TableModelAdapter, ShowsTheBlockGrid) {
    screens::BlockGrid grid;
    // Seven values fill the seven columns, and two blocks give exactly two rows, without blank
    // ones.
    grid.rows.push_back({"1", "000001", "000050", "1.2.3", "", "", ""});
    grid.rows.push_back({"2", "000051", "000060", "", "", "", ""});
    app::TableModelAdapter model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setGrid(&grid);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "INICIAL");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "1.2.3");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "000060");
}

}  // namespace
