/*
 * Keeps one BulkInsert for each table name, made on the first request, and reuses it afterwards,
 * so rows for one table collect in one writer. finishAll has to run before the caller commits.
 */
#include "payroll/demo/demo_table_writers.h"

namespace payroll {

BulkInsert& DemoTableWriters::operator()(const std::string& table,
                                         const std::vector<std::string>& columns) {
    auto found = writers_.find(table);
    if (found == writers_.end()) {
        const TableDefinition& definition = payrollTable(table);
        std::vector<std::string> written = columns;
        // An empty list stands for the whole table; once the writer exists, the list of a later
        // call is ignored.
        if (written.empty()) {
            for (const auto& column : definition.columns) written.push_back(column.name);
        }
        found =
            writers_.emplace(table, std::make_unique<BulkInsert>(sql_, definition, written)).first;
    }
    return *found->second;
}

void DemoTableWriters::finishAll() {
    for (auto& [table, writer] : writers_) writer->finish();
}

std::map<std::string, std::size_t> DemoTableWriters::rowsPerTable() const {
    std::map<std::string, std::size_t> rows;
    for (const auto& [table, writer] : writers_) rows[table] = writer->rowsWritten();
    return rows;
}

}  // namespace payroll
