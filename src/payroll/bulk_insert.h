#pragma once

#include <soci/soci.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_schema.h"

namespace payroll {

// An exact amount in hundredths, for decimal columns.
struct Cents {
    std::int64_t value = 0;
};

// Writes many rows of one table through a prepared INSERT whose parameters are bound as
// vectors, one execution per batch of rows. Values are checked against the column types of the
// table description; a column left unset in a row is written as NULL.
class BulkInsert {
  public:
    BulkInsert(soci::session& sql, const TableDefinition& table,
               const std::vector<std::string>& columns, std::size_t batchRows = 1000);
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void beginRow();
    void set(std::string_view column, std::string value);
    void set(std::string_view column, const char* value) { set(column, std::string(value)); }
    void set(std::string_view column, int value);
    void set(std::string_view column, const std::tm& value);
    void set(std::string_view column, Cents value);
    // Ends the row; executes the statement when the batch is full.
    void endRow();
    // Writes the rows still waiting. Call before committing.
    void finish();

    const std::string& tableName() const { return tableName_; }
    std::size_t rowsWritten() const { return rowsWritten_; }

  private:
    struct Column {
        std::string name;
        ColumnKind kind;
        std::vector<std::string> texts;  // Text and Decimal columns
        std::vector<int> integers;
        std::vector<std::tm> dates;
        std::vector<soci::indicator> indicators;
    };

    Column& slot(std::string_view column, ColumnKind expected);

    soci::session& sql_;
    std::string tableName_;
    std::string insertSql_;
    std::vector<Column> columns_;
    std::map<std::string, std::size_t, std::less<>> positions_;
    std::size_t batchRows_;
    std::size_t pendingRows_ = 0;
    std::size_t rowsWritten_ = 0;
};

}  // namespace payroll
