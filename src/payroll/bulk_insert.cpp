/*
 * Gathers rows in memory, one vector per column, and sends them as a single INSERT with vector
 * parameters. A row goes through beginRow, which adds a null entry to every column, then set,
 * which overwrites the last entry, then endRow, which counts the row and sends a full batch
 * through finish. The vectors bound together must stay equally long, and beginRow keeps them so.
 */
#include "payroll/bulk_insert.h"

#include <cstdlib>
#include <stdexcept>

namespace payroll {

namespace {

// Works in integers, so no binary rounding gets in. The sign comes from the amount itself because
// a whole part of 0 would lose it: -5 gives 0 and 5, written "-0.05".
std::string decimalText(Cents amount) {
    const std::int64_t whole = std::llabs(amount.value) / 100;
    const std::int64_t hundredths = std::llabs(amount.value) % 100;
    return std::string(amount.value < 0 ? "-" : "") + std::to_string(whole) + "." +
           (hundredths < 10 ? "0" : "") + std::to_string(hundredths);
}

// Both lists follow the order of the columns given, the same order the constructor keeps in
// columns_, because finish binds the vectors by position and not by placeholder name.
std::string insertStatement(const std::string& table, const std::vector<std::string>& columns) {
    std::string names;
    std::string placeholders;
    for (const auto& column : columns) {
        names += (names.empty() ? "" : ", ") + column;
        placeholders += (placeholders.empty() ? ":" : ", :") + column;
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + placeholders + ")";
}

}  // namespace

BulkInsert::BulkInsert(soci::session& sql, const TableDefinition& table,
                       const std::vector<std::string>& columns, std::size_t batchRows)
    : sql_(sql),
      tableName_(table.name),
      insertSql_(insertStatement(table.name, columns)),
      batchRows_(batchRows) {
    columns_.reserve(columns.size());
    for (const auto& name : columns) {
        // Taken before the push_back below, so the size is the index the new column is about to
        // get.
        positions_.emplace(name, columns_.size());
        columns_.push_back({name, table.column(name).type.kind, {}, {}, {}, {}});
    }
}

void BulkInsert::beginRow() {
    for (auto& column : columns_) {
        switch (column.kind) {
            case ColumnKind::Integer:
                column.integers.push_back(0);
                break;
            case ColumnKind::Date:
                column.dates.push_back(std::tm{});
                break;
            case ColumnKind::Text:
            case ColumnKind::Decimal:
                column.texts.emplace_back();
                break;
        }
        column.indicators.push_back(soci::i_null);
    }
}

// Both checks come before the indicator changes, so a refused value leaves the entry as it was.
// Needs an open row, since back() requires a vector that is not empty.
BulkInsert::Column& BulkInsert::slot(std::string_view column, ColumnKind expected) {
    const auto found = positions_.find(column);
    if (found == positions_.end()) {
        throw std::out_of_range("no column " + std::string(column) + " in this insert into " +
                                tableName_);
    }
    Column& target = columns_[found->second];
    if (target.kind != expected) {
        throw std::logic_error("wrong value type for " + tableName_ + "." + target.name);
    }
    target.indicators.back() = soci::i_ok;
    return target;
}

void BulkInsert::set(std::string_view column, std::string value) {
    slot(column, ColumnKind::Text).texts.back() = std::move(value);
}

void BulkInsert::set(std::string_view column, int value) {
    slot(column, ColumnKind::Integer).integers.back() = value;
}

void BulkInsert::set(std::string_view column, const std::tm& value) {
    slot(column, ColumnKind::Date).dates.back() = value;
}

// Amounts share the texts vector with Text columns; the kind check in slot keeps plain strings out
// of decimal columns.
void BulkInsert::set(std::string_view column, Cents value) {
    slot(column, ColumnKind::Decimal).texts.back() = decimalText(value);
}

void BulkInsert::endRow() {
    if (++pendingRows_ >= batchRows_) finish();
}

// A statement of its own for each batch: SOCI's PostgreSQL backend cannot execute one statement
// again with vectors of another length.
void BulkInsert::finish() {
    // The last endRow may just have sent the batch, so a closing call with nothing waiting is
    // normal.
    if (pendingRows_ == 0) return;
    soci::statement statement(sql_);
    for (auto& column : columns_) {
        switch (column.kind) {
            case ColumnKind::Integer:
                statement.exchange(soci::use(column.integers, column.indicators));
                break;
            case ColumnKind::Date:
                statement.exchange(soci::use(column.dates, column.indicators));
                break;
            case ColumnKind::Text:
            case ColumnKind::Decimal:
                statement.exchange(soci::use(column.texts, column.indicators));
                break;
        }
    }
    statement.alloc();
    statement.prepare(insertSql_);
    statement.define_and_bind();
    statement.execute(true);
    // Reached only when execute did not throw, so rows of a failed batch are not counted as
    // written.
    rowsWritten_ += pendingRows_;
    pendingRows_ = 0;
    for (auto& column : columns_) {
        column.texts.clear();
        column.integers.clear();
        column.dates.clear();
        column.indicators.clear();
    }
}

}  // namespace payroll
