/*
 * Presents a vector of worker rows to a Qt table view as read-only text. setRows swaps the whole
 * vector inside a model reset, so attached views drop what they knew of the old rows. data fetches
 * its text through cell, which checks bounds against the real rows, because rowCount may promise
 * more rows than there are.
 */
#include "app/qualification_grid_model.h"

#include <QBrush>
#include <algorithm>

namespace app {

QualificationGridModel::QualificationGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void QualificationGridModel::setRows(std::vector<screens::QualificationRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

std::string QualificationGridModel::cell(int row, int column) const {
    // The row is tested against rows_, not rowCount: with 3 workers the view shows 12 rows, and
    // rows 3 to 11 get empty text here instead of reading past the vector.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size() ||
        column >= columnCount()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

int QualificationGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max<int>(minimumRows, static_cast<int>(rows_.size()));
}

int QualificationGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(screens::qualificationFieldCount);
}

QVariant QualificationGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::string text = cell(index.row(), index.column());
    if (role == Qt::DisplayRole) return QString::fromStdString(text);
    // The column is tested before the text, so a field ahead of firstResultField stays uncoloured
    // whatever it contains.
    if (role == Qt::BackgroundRole &&
        static_cast<std::size_t>(index.column()) >= screens::firstResultField &&
        screens::signalsProblem(text)) {
        return QBrush(Qt::yellow);
    }
    return {};
}

QVariant QualificationGridModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
    if (role != Qt::DisplayRole) return {};
    // Sections count from 0, so the first row is headed 1; the blank filler rows are numbered too.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    const std::string_view caption =
        screens::qualificationCaptions()[static_cast<std::size_t>(section)];
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

}  // namespace app
