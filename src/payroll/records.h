#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace payroll {

class PayrollSession;

// One row read from the payroll database, its cells kept as text whatever the provider returned:
// numbers in plain decimal ("12", "0.1"), dates as "yyyy-mm-dd", NULL as empty, text in UTF-8
// (decoded from the session's code page when the driver handed over something else). Columns are
// found by name in any letter case, since PostgreSQL reports them in lower case.
class Record {
  public:
    // The cell's text; empty for NULL. Throws std::out_of_range for a column the query lacks.
    const std::string& text(std::string_view column) const;
    bool isNull(std::string_view column) const;

    void add(std::string column, std::optional<std::string> cell);

  private:
    const std::optional<std::string>& cell(std::string_view column) const;

    std::map<std::string, std::optional<std::string>, std::less<>> cells_;
};

// A statement with bound values, run on the payroll session: a SELECT read by records() or
// first(), or a write run by execute(). Every value enters as a parameter, in the order of the
// placeholders (":name" for each).
class Query {
  public:
    Query(PayrollSession& session, std::string sql);

    Query& bind(std::string value);
    Query& bind(int value);
    Query& bind(const std::tm& date);

    // Every row, in the order the database returns them.
    std::vector<Record> records();
    // The first row returned, if any; the rest are not read.
    std::optional<Record> first();
    // Runs an INSERT, UPDATE or DELETE in the session's current transaction (the caller opens
    // one with PayrollSession::runWrite) and returns the number of rows it touched.
    long long execute();

  private:
    std::vector<Record> run(bool firstOnly);
    // The statement prepared with every bound value.
    auto prepared();

    PayrollSession& session_;
    std::string sql_;
    // Deques keep the bound values at fixed addresses while the statement holds them.
    std::deque<std::string> texts_;
    std::deque<int> integers_;
    std::deque<std::tm> dates_;
    enum class Kind { Text, Integer, Date };
    std::vector<std::pair<Kind, std::size_t>> order_;
};

}  // namespace payroll
