#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "payroll/bulk_insert.h"

namespace payroll {

// One bulk writer per payroll table, opened on first use, all in the caller's transaction.
class DemoTableWriters {
  public:
    explicit DemoTableWriters(soci::session& sql) : sql_(sql) {}

    // The writer of `table`. The first call fixes the columns it writes: those given, or every
    // column of the table when none are.
    BulkInsert& operator()(const std::string& table, const std::vector<std::string>& columns = {});

    // Writes what every writer still holds.
    void finishAll();

    std::map<std::string, std::size_t> rowsPerTable() const;

  private:
    soci::session& sql_;
    std::map<std::string, std::unique_ptr<BulkInsert>, std::less<>> writers_;
};

}  // namespace payroll
