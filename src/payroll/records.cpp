/*
 * Runs SQL with bound values through SOCI and turns each row read into cells of text. A Query
 * gathers its values in three typed deques, while order_ remembers the sequence across them, so
 * bind calls must follow the order of the placeholders and come before the statement runs. Reads
 * go through run(), which prepares the statement, converts each column with cellText() and fills a
 * Record; writes go through execute(), which returns a row count instead.
 */
#include "payroll/records.h"

#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "payroll/database_text.h"
#include "payroll/payroll_session.h"

namespace payroll {

namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // std::toupper is undefined for negative values, so the lambda takes each byte as unsigned
    // char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The shortest text that reads back as the same double, so NUMERIC columns that a driver hands
// over as doubles come back as the decimal that was stored ("0.1", not "0.1000000000000000055").
std::string shortestText(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

std::string dateText(const std::tm& date) {
    char text[32];
    // std::tm counts years from 1900 and months from 0: tm_year 124, tm_mon 0 and tm_mday 5 give
    // "2024-01-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1,
                  date.tm_mday);
    return text;
}

std::optional<std::string> cellText(const soci::row& row, std::size_t i, CodePage codePage) {
    // The indicator is tested first because SOCI's typed get throws on a NULL column.
    if (row.get_indicator(i) == soci::i_null) return std::nullopt;
    switch (row.get_properties(i).get_data_type()) {
        case soci::dt_integer:
            return std::to_string(row.get<int>(i));
        case soci::dt_long_long:
            return std::to_string(row.get<long long>(i));
        case soci::dt_unsigned_long_long:
            return std::to_string(row.get<unsigned long long>(i));
        case soci::dt_double:
            return shortestText(row.get<double>(i));
        case soci::dt_date:
            return dateText(row.get<std::tm>(i));
        default:
            // Kept with the blanks of a CHAR column: a key read here is bound again, and Oracle
            // compares a CHAR column with a bound text without padding. The typed reads of the
            // builders (builders/conversions.h) drop them.
            return databaseText(row.get<std::string>(i), codePage);
    }
}

}  // namespace

const std::optional<std::string>& Record::cell(std::string_view column) const {
    // The name is folded to upper case just as add() folds it, so both sides must change together.
    // A missing column throws, which keeps a misspelt name from passing for NULL.
    const auto found = cells_.find(upperCase(column));
    if (found == cells_.end()) {
        throw std::out_of_range("column not read by the query: " + std::string(column));
    }
    return found->second;
}

const std::string& Record::text(std::string_view column) const {
    // The result is a reference, so NULL needs an empty string that outlives the call.
    static const std::string empty;
    const auto& value = cell(column);
    return value ? *value : empty;
}

bool Record::isNull(std::string_view column) const { return !cell(column).has_value(); }

void Record::add(std::string column, std::optional<std::string> cell) {
    // Two columns whose names differ only in letter case share one cell, and the later one wins; a
    // join that needs both must give them aliases.
    cells_[upperCase(column)] = std::move(cell);
}

Query::Query(PayrollSession& session, std::string sql) : session_(session), sql_(std::move(sql)) {}

Query& Query::bind(std::string value) {
    texts_.push_back(std::move(value));
    // Each entry pairs a type with a position in that type's deque: binding "A", 5, "B" records
    // (Text, 0), (Integer, 0), (Text, 1).
    order_.emplace_back(Kind::Text, texts_.size() - 1);
    return *this;
}

Query& Query::bind(int value) {
    integers_.push_back(value);
    order_.emplace_back(Kind::Integer, integers_.size() - 1);
    return *this;
}

Query& Query::bind(const std::tm& date) {
    dates_.push_back(date);
    order_.emplace_back(Kind::Date, dates_.size() - 1);
    return *this;
}

// The return type is deduced, so this definition has to stay above execute() and run(), which call
// it.
auto Query::prepared() {
    auto statement = (session_.sql().prepare << sql_);
    for (const auto& [kind, index] : order_) {
        switch (kind) {
            case Kind::Text:
                // SOCI keeps a reference to the bound element, not a copy, so the Query must
                // outlive the statement.
                statement, soci::use(texts_[index]);
                break;
            case Kind::Integer:
                statement, soci::use(integers_[index]);
                break;
            case Kind::Date:
                statement, soci::use(dates_[index]);
                break;
        }
    }
    return statement;
}

std::vector<Record> Query::records() { return run(false); }

std::optional<Record> Query::first() {
    auto rows = run(true);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

long long Query::execute() {
    soci::statement statement(prepared());
    statement.execute(true);
    return statement.get_affected_rows();
}

std::vector<Record> Query::run(bool firstOnly) {
    soci::rowset<soci::row> rows(prepared());
    std::vector<Record> records;
    for (const soci::row& row : rows) {
        Record record;
        for (std::size_t i = 0; i < row.size(); ++i) {
            record.add(row.get_properties(i).get_name(), cellText(row, i, session_.codePage()));
        }
        records.push_back(std::move(record));
        // The rowset fetches as it is iterated, so stopping here spares first() the remaining
        // rows.
        if (firstOnly) break;
    }
    return records;
}

}  // namespace payroll
