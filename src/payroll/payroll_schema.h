#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soci {
class session;
}

namespace payroll {

// The payroll database as the transmitter knows it: every table and column it reads or writes,
// described once. The DDL of each supported database and the demo-data writers derive from it.

enum class ColumnKind { Text, Integer, Date, Decimal };

struct ColumnType {
    ColumnKind kind = ColumnKind::Text;
    int width = 0;      // Text: maximum length in characters; 0 for a text without limit
    int precision = 0;  // Decimal: total digits
    int scale = 0;      // Decimal: digits after the point
};

struct ColumnDefinition {
    std::string name;
    ColumnType type;
};

struct IndexDefinition {
    std::string name;
    std::vector<std::string> columns;
    bool unique = false;
};

struct TableDefinition {
    std::string name;
    std::vector<ColumnDefinition> columns;  // in table order
    std::vector<std::string> primaryKey;    // empty: the table has none
    std::vector<IndexDefinition> indexes;

    // The column of that name; throws std::out_of_range when the table has none.
    const ColumnDefinition& column(std::string_view columnName) const;
};

// All payroll tables, in creation order.
const std::vector<TableDefinition>& payrollTables();

// The table of that name; throws std::out_of_range for an unknown name.
const TableDefinition& payrollTable(std::string_view tableName);

// The databases the schema is created on (SQLite, PostgreSQL), and those the repository carries
// the DDL of the program's own tables for (Oracle, SQL Server).
enum class SqlDialect { SQLite, PostgreSQL, Oracle, SqlServer };

// CREATE TABLE and CREATE INDEX statements for every payroll table, each table before its indexes.
std::vector<std::string> payrollSchemaStatements(SqlDialect dialect);

// CREATE TABLE and CREATE INDEX statements of one table.
std::vector<std::string> tableStatements(const TableDefinition& table, SqlDialect dialect);

// The statement that adds a column a later version of the program added to one of its own
// tables (SQLite, PostgreSQL).
std::string addColumnStatement(const TableDefinition& table, std::string_view columnName,
                               SqlDialect dialect);

// Creates the whole schema in one transaction; nothing is left behind when a statement fails.
void createPayrollSchema(soci::session& sql, SqlDialect dialect);

}  // namespace payroll
