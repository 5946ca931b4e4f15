#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "screens/qualification_return.h"

namespace app {

// The grid arq_processado: the 21 fields of each returned worker under their captions, at least
// twelve rows, and every result that signals a problem on a yellow background.
class QualificationGridModel : public QAbstractTableModel {
  public:
    static constexpr int minimumRows = 12;

    explicit QualificationGridModel(QObject* parent = nullptr);

    void setRows(std::vector<screens::QualificationRow> rows);
    const std::vector<screens::QualificationRow>& rows() const { return rows_; }
    // The cell's text; empty for the blank rows below the last worker.
    std::string cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<screens::QualificationRow> rows_;
};

}  // namespace app
