#pragma once

#include <QAbstractTableModel>
#include <variant>

#include "screens/block_plan.h"
#include "screens/record_grid.h"
#include "screens/text_table.h"

namespace app {

// A grid of a screen as a Qt table model, read-only: the screen owns and changes the grid, the
// window calls refresh() after each change so the views show it. No grid: an empty table.
class TableModelAdapter : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TableModelAdapter(QObject* parent = nullptr);

    void setGrid(const screens::RecordGrid* grid);
    void setGrid(const screens::BlockGrid* grid);
    void setGrid(const screens::TextTable* grid);
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    const std::string* cell(int row, int column) const;

    std::variant<std::monostate, const screens::RecordGrid*, const screens::BlockGrid*,
                 const screens::TextTable*>
        grid_;
};

}  // namespace app
