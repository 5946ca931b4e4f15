/*
 * Presents one of three kinds of grid to Qt's views through a single variant of borrowed pointers.
 * setGrid() selects the grid and refresh() announces that its contents changed; both reset the
 * model, so views ask again for sizes, headings and cells. Each query visits the variant and reads
 * the grid directly, without caching, so the grid has to outlive its use here.
 */
#include "app/table_model_adapter.h"

namespace app {

namespace {

// Merges several lambdas into one visitor; std::visit then picks the one matching the pointer type
// held. A new grid type in the variant needs a lambda in each visit, or the code does not compile.
template <typename... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

}  // namespace

TableModelAdapter::TableModelAdapter(QObject* parent) : QAbstractTableModel(parent) {}

// The pointer must not be null: a null RecordGrid* still counts as a grid, unlike the initial
// std::monostate, and rowCount() would dereference it.
void TableModelAdapter::setGrid(const screens::RecordGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

void TableModelAdapter::setGrid(const screens::BlockGrid* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

void TableModelAdapter::setGrid(const screens::TextTable* grid) {
    beginResetModel();
    grid_ = grid;
    endResetModel();
}

// The pointer stays the same. A reset makes views drop their selection and current cell.
void TableModelAdapter::refresh() {
    beginResetModel();
    endResetModel();
}

int TableModelAdapter::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children.
    if (parent.isValid()) return 0;
    return std::visit(
        Overloaded{
            [](std::monostate) { return 0; },
            [](const screens::RecordGrid* grid) { return static_cast<int>(grid->rows().size()); },
            [](const screens::BlockGrid* grid) { return static_cast<int>(grid->rows.size()); },
            [](const screens::TextTable* grid) { return static_cast<int>(grid->rows.size()); }},
        grid_);
}

int TableModelAdapter::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::visit(Overloaded{[](std::monostate) { return 0; },
                                 [](const screens::RecordGrid*) {
                                     return static_cast<int>(screens::RecordGrid::columnCount);
                                 },
                                 [](const screens::BlockGrid*) {
                                     return static_cast<int>(screens::BlockGrid::columnCount);
                                 },
                                 [](const screens::TextTable* grid) {
                                     return static_cast<int>(grid->headings.size());
                                 }},
                      grid_);
}

const std::string* TableModelAdapter::cell(int row, int column) const {
    return std::visit(Overloaded{[](std::monostate) -> const std::string* { return nullptr; },
                                 [&](const screens::RecordGrid* grid) -> const std::string* {
                                     const auto& cells = grid->row(static_cast<std::size_t>(row));
                                     const auto at = static_cast<std::size_t>(column);
                                     // A row may be shorter than the headings: with 3 cells under
                                     // 5 headings, columns 3 and 4 give nullptr, which data()
                                     // shows as empty text.
                                     return at < cells.size() ? &cells[at] : nullptr;
                                 },
                                 [&](const screens::BlockGrid* grid) -> const std::string* {
                                     return &grid->rows.at(static_cast<std::size_t>(row))
                                                 .at(static_cast<std::size_t>(column));
                                 },
                                 [&](const screens::TextTable* grid) -> const std::string* {
                                     const auto& cells =
                                         grid->rows.at(static_cast<std::size_t>(row));
                                     const auto at = static_cast<std::size_t>(column);
                                     return at < cells.size() ? &cells[at] : nullptr;
                                 }},
                      grid_);
}

QVariant TableModelAdapter::data(const QModelIndex& index, int role) const {
    // checkIndex() rejects indexes of another model or outside the current row and column counts,
    // so cell() gets a position within them.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
    const std::string* text = cell(index.row(), index.column());
    return text ? QString::fromStdString(*text) : QString();
}

QVariant TableModelAdapter::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    // Keeps at() below from throwing on a bad section; with no grid columnCount() is 0, so it
    // returns here.
    if (section < 0 || section >= columnCount()) return {};
    const auto column = static_cast<std::size_t>(section);
    return std::visit(Overloaded{[](std::monostate) { return QString(); },
                                 [&](const screens::RecordGrid* grid) {
                                     return QString::fromStdString(grid->headings().at(column));
                                 },
                                 [&](const screens::BlockGrid* grid) {
                                     return QString::fromStdString(grid->headings.at(column));
                                 },
                                 [&](const screens::TextTable* grid) {
                                     return QString::fromStdString(grid->headings.at(column));
                                 }},
                      grid_);
}

}  // namespace app
