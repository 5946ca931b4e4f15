/*
 * Turns the table definitions of payrollTables() into SQL text for one database, which
 * createPayrollSchema then runs. Columns of new tables and columns added later both get their type
 * from sqlType, so the two ways to a column cannot drift apart. Table, column and index names go
 * into the statements unquoted, just as the definitions spell them. Only createPayrollSchema
 * touches a database; the other functions build strings or look up definitions.
 */
#include "payroll/payroll_schema.h"

#include <soci/soci.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace payroll {

namespace {

// {"A", "B"} gives "A, B": the separator goes before a name only once the list holds text. No
// names give an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string textType(int width, SqlDialect dialect) {
    if (width == 0) {
        switch (dialect) {
            case SqlDialect::Oracle:
                return "CLOB";
            case SqlDialect::SqlServer:
                return "VARCHAR(MAX)";
            default:
                return "TEXT";
        }
    }
    const std::string widthText = "(" + std::to_string(width) + ")";
    switch (dialect) {
        // The payroll compares and orders codes byte by byte ("501" > "500", "1000" < "500").
        // SQLite does so by default; PostgreSQL needs the "C" collation, or the server's locale
        // would decide.
        case SqlDialect::PostgreSQL:
            // The quotes belong to the SQL: unquoted, PostgreSQL would fold the collation name to
            // a lower-case c. A width of 30 gives VARCHAR(30) COLLATE "C".
            return "VARCHAR" + widthText + " COLLATE \"C\"";
        case SqlDialect::Oracle:
            return "VARCHAR2" + widthText;
        default:
            return "VARCHAR" + widthText;
    }
}

std::string sqlType(const ColumnType& type, SqlDialect dialect) {
    const bool oracle = dialect == SqlDialect::Oracle;
    switch (type.kind) {
        case ColumnKind::Text:
            return textType(type.width, dialect);
        case ColumnKind::Integer:
            // Ten digits hold any 32-bit integer, whose largest value is 2147483647.
            return oracle ? "NUMBER(10)" : "INTEGER";
        case ColumnKind::Date:
            return "DATE";
        case ColumnKind::Decimal:
            // Precision 12 and scale 2 give NUMERIC(12,2), or NUMBER(12,2) on Oracle: ten digits
            // are left before the point.
            return std::string(oracle ? "NUMBER(" : "NUMERIC(") + std::to_string(type.precision) +
                   "," + std::to_string(type.scale) + ")";
    }
    // Reached only by a value outside ColumnKind, since each case above returns. A new kind needs
    // its own case there.
    throw std::logic_error("unknown column kind");
}

std::string createTable(const TableDefinition& table, SqlDialect dialect) {
    std::string sql = "CREATE TABLE " + table.name + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto& column = table.columns[i];
        sql += (i == 0 ? "\n  " : ",\n  ") + column.name + " " + sqlType(column.type, dialect);
    }
    // Without key columns the whole clause is left out, as "PRIMARY KEY ()" is not valid SQL.
    if (!table.primaryKey.empty()) sql += ",\n  PRIMARY KEY (" + joined(table.primaryKey) + ")";
    return sql + "\n)";
}

std::string createIndex(const TableDefinition& table, const IndexDefinition& index) {
    return std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " + index.name +
           " ON " + table.name + " (" + joined(index.columns) + ")";
}

}  // namespace

// The name must match exactly, case included. The reference points into columns and is valid only
// while that vector stays unchanged.
const ColumnDefinition& TableDefinition::column(std::string_view columnName) const {
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const auto& column) { return column.name == columnName; });
    if (found == columns.end()) {
        throw std::out_of_range("table " + name + " has no column " + std::string(columnName));
    }
    return *found;
}

const TableDefinition& payrollTable(std::string_view tableName) {
    const auto& tables = payrollTables();
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const auto& table) { return table.name == tableName; });
    if (found == tables.end()) {
        throw std::out_of_range("unknown payroll table " + std::string(tableName));
    }
    return *found;
}

std::vector<std::string> tableStatements(const TableDefinition& table, SqlDialect dialect) {
    // The table comes first because its indexes can be created only once it exists.
    std::vector<std::string> statements{createTable(table, dialect)};
    for (const auto& index : table.indexes) statements.push_back(createIndex(table, index));
    return statements;
}

std::vector<std::string> payrollSchemaStatements(SqlDialect dialect) {
    std::vector<std::string> statements;
    for (const auto& table : payrollTables()) {
        for (auto& statement : tableStatements(table, dialect)) {
            statements.push_back(std::move(statement));
        }
    }
    return statements;
}

std::string addColumnStatement(const TableDefinition& table, std::string_view columnName,
                               SqlDialect dialect) {
    // An unknown column throws here, before any SQL is built. The statement carries only name and
    // type, so rows already in the table hold null in the new column.
    const ColumnDefinition& column = table.column(columnName);
    return "ALTER TABLE " + table.name + " ADD COLUMN " + column.name + " " +
           sqlType(column.type, dialect);
}

void createPayrollSchema(soci::session& sql, SqlDialect dialect) {
    // When a statement throws, the transaction is destroyed without a commit and rolls back. That
    // undoes the tables already created on SQLite and PostgreSQL, where DDL takes part in
    // transactions.
    soci::transaction transaction(sql);
    for (const auto& statement : payrollSchemaStatements(dialect)) sql << statement;
    transaction.commit();
}

}  // namespace payroll
