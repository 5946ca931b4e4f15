/*
 * Fills a payroll database for tests from rows written as text. insertRow() looks up the kind of
 * each column in the payroll's own table definition, converts the text to match and writes the row
 * through a bulk insert; insertPendingRubrics() builds on it. The tables must exist first, which
 * createPayrollTables() sees to.
 */
#include "support/payroll_rows.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "payroll/bulk_insert.h"
#include "payroll/payroll_schema.h"

namespace test_support {

namespace {

// Turns "2014-01-31" into the fields of std::tm, which counts years from 1900 and months from 0:
// 114, 0 and 31. Text without three numbers throws.
std::tm dateOf(const std::string& text) {
    std::tm date{};
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d", &date.tm_year, &date.tm_mon, &date.tm_mday) != 3) {
        throw std::invalid_argument("not a date: " + text);
    }
    date.tm_year -= 1900;
    date.tm_mon -= 1;
    return date;
}

// "12", "12.3", "-0.25" in hundredths.
payroll::Cents centsOf(const std::string& text) {
    const auto point = text.find('.');
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Refuses a third place instead of rounding it, so a fixture's amount is stored as written.
    if (fraction.size() > 2) throw std::invalid_argument("more than two places: " + text);
    // Pads on the right: "12.3" has the fraction "3", which becomes "30" and gives 1230; "12"
    // gives 1200.
    fraction.resize(2, '0');
    const std::string whole = text.substr(0, point);
    // The sign comes from the text because "-0" parses to plain 0: "-0.25" is 0 * 100 - 25 = -25.
    const bool negative = whole.starts_with('-');
    const long long units = std::stoll(whole) * 100 + (negative ? -1 : 1) * std::stoll(fraction);
    return {units};
}

}  // namespace

void createPayrollTables(payroll::PayrollSession& session) {
    payroll::createPayrollSchema(session.sql(), session.provider() == payroll::Provider::SQLite
                                                    ? payroll::SqlDialect::SQLite
                                                    : payroll::SqlDialect::PostgreSQL);
}

void insertRow(payroll::PayrollSession& session, const std::string& table, const PayrollRow& row) {
    const payroll::TableDefinition& definition = payroll::payrollTable(table);
    std::vector<std::string> columns;
    for (const auto& [column, value] : row) columns.push_back(column);
    session.runWrite([&](soci::session& sql) {
        payroll::BulkInsert insert(sql, definition, columns);
        insert.beginRow();
        for (const auto& [column, value] : row) {
            const payroll::ColumnKind kind = definition.column(column).type.kind;
            // The column stays in the insert's list but gets no value; an empty text column, in
            // contrast, is stored as an empty string.
            if (value.empty() && kind != payroll::ColumnKind::Text) continue;  // NULL
            switch (kind) {
                case payroll::ColumnKind::Text:
                    insert.set(column, value);
                    break;
                case payroll::ColumnKind::Integer:
                    insert.set(column, std::stoi(value));
                    break;
                case payroll::ColumnKind::Date:
                    insert.set(column, dateOf(value));
                    break;
                case payroll::ColumnKind::Decimal:
                    insert.set(column, centsOf(value));
                    break;
            }
        }
        insert.endRow();
        insert.finish();
    });
}

void insertPendingRubrics(payroll::PayrollSession& session, int count) {
    // Goes in first, as the rubrics below name this nature in E_ESOCIAL_COD. A second call on the
    // same database would insert the same keys again.
    insertRow(session, "ESOCIAL_TABELA3",
              {{"T3_COD", "1000"}, {"T3_DES", "Salário"}, {"T3_VAL", "2014-01-01"}});
    for (int code = 1; code <= count; ++code) {
        char digits[12];
        // Pads to three digits, so 7 becomes "007" while 1000 keeps its four. Twelve characters
        // hold any 32-bit int with its sign and terminator.
        std::snprintf(digits, sizeof digits, "%03d", code);
        const std::string key = digits;
        insertRow(session, "FOLEVENT",
                  {{"E_COD", key},
                   {"E_DES", "RUBRICA " + key},
                   {"E_ESOCIAL_COD", "1000"},
                   {"E_CLASS1", "1"},
                   {"E_INS", "S"},
                   {"E_IRR", "S"},
                   {"E_FGT", "S"},
                   {"E_ESOCIAL_STA", "0"}});
    }
}

}  // namespace test_support
