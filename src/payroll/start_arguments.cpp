/*
 * Turns the positional start arguments into a StartArguments value. readStartArguments() starts
 * from the previous connection, lets selectProvider() replace provider and server when it
 * recognises the selector, then overwrites the port, database, user and password. Positions count
 * from 1, and the port is the one argument whose content can stop the reading with an exception.
 */
#include "payroll/start_arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace payroll {

namespace {

constexpr std::size_t maxDateFormatLength = 12;
constexpr std::size_t companyCodeLength = 3;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string trim(const std::string& text) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    // base() turns the reverse iterator into the position just after the last non-blank character.
    // For text made up of blanks, first is the end and last the beginning, so the comparison below
    // yields an empty string.
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

int wholeNumber(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so "+1433" is read from its second
    // character.
    if (!text.empty() && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Comparing stop with end rejects trailing characters, as in "1433a"; error covers text
    // without digits and values too large for an int.
    if (text.empty() || error != std::errc() || stop != end) {
        throw StartArgumentError("'" + text + "' não é um número inteiro válido para a porta.");
    }
    return value;
}

std::string argumentAt(const std::vector<std::string>& arguments, std::size_t position) {
    return position <= arguments.size() ? arguments[position - 1] : std::string();
}

// SQLite and PostgreSQL are tested before the "SQL" prefix rule, which would otherwise take
// "SQLITE" for SQL Server.
void selectProvider(const std::string& selector, const std::vector<std::string>& arguments,
                    ConnectionParameters& connection) {
    const std::string name = upper(selector);
    if (name.starts_with("ORACLE")) {
        connection.provider = Provider::Oracle;
        // Oracle takes its server from argument 5, which also becomes the database, where the
        // other servers use argument 3.
        connection.server = argumentAt(arguments, 5);
    } else if (name.starts_with("SQLITE")) {
        connection.provider = Provider::SQLite;
        connection.server.clear();
    } else if (name.starts_with("POSTGRESQL")) {
        connection.provider = Provider::PostgreSQL;
        connection.server = argumentAt(arguments, 3);
    } else if (name.starts_with("SQL") || name == "MSSQL") {
        connection.provider = Provider::SqlServer;
        connection.server = argumentAt(arguments, 3);
    }
}

}  // namespace

StartArguments readStartArguments(const std::vector<std::string>& arguments,
                                  const ConnectionParameters& previous) {
    StartArguments result;
    result.databaseDateFormat = argumentAt(arguments, 1).substr(0, maxDateFormatLength);
    // Copied before selectProvider() runs, since an unknown selector leaves provider and server
    // untouched.
    result.connection = previous;
    selectProvider(argumentAt(arguments, 2), arguments, result.connection);
    // A missing argument 4 reads as empty and so throws, whichever provider was chosen, SQLite
    // included.
    result.connection.port = wholeNumber(trim(argumentAt(arguments, 4)));
    result.connection.database = argumentAt(arguments, 5);
    result.connection.user = argumentAt(arguments, 6);
    result.connection.password = argumentAt(arguments, 7);
    result.companyCode = argumentAt(arguments, 8).substr(0, companyCodeLength);
    return result;
}

}  // namespace payroll
