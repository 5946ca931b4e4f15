/*
 * Builds the connection string for each provider, quoting values by the rules of whatever parses
 * the string. ODBC strings come from a template that is cut into attributes before its
 * placeholders are filled; PostgreSQL and SQLite strings have a fixed layout.
 */
#include "payroll/connection_strings.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace payroll {

namespace {

// With the same character as quote and escape, as for ODBC braces, the character is simply
// doubled: a}b becomes a}}b.
std::string escaped(const std::string& value, char quote, char escape) {
    std::string result;
    result.reserve(value.size() + 2);
    for (char c : value) {
        if (c == quote || c == escape) result += escape;
        result += c;
    }
    return result;
}

// The search goes on behind the inserted value, so a value that holds its own placeholder does not
// make the loop run forever.
std::string replaceAll(std::string text, const std::string& placeholder, const std::string& value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace

std::string odbcQuoted(const std::string& value) {
    // Drivers disagree on braces around plain values (psqlODBC keeps them as part of a server
    // name), so only a value that could end or add an attribute is put in braces.
    const bool plain = value.find_first_of(";{}=") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    // For example p;w}d becomes {p;w}}d}, while a plain name such as db1 stays as it is.
    return plain ? value : "{" + escaped(value, '}', '}') + "}";
}

std::string libpqQuoted(const std::string& value) { return "'" + escaped(value, '\'', '\\') + "'"; }

std::string odbcConnectionString(const ConnectionParameters& connection,
                                 const OdbcProviderSettings& settings) {
    const bool oracle = connection.provider == Provider::Oracle;
    const std::array<std::pair<const char*, std::string>, 6> values{{
        {"%DRIVER%", oracle ? settings.oracleDriver : settings.sqlServerDriver},
        {"%SERVER%", connection.server},
        {"%PORT%", std::to_string(connection.port)},
        {"%DATABASE%", connection.database},
        {"%USER%", connection.user},
        {"%PASSWORD%", connection.password},
    }};
    std::istringstream attributes(oracle ? settings.oracleTemplate : settings.sqlServerTemplate);
    std::string result;
    // Cutting at ';' has to come before filling in, or a ';' inside a password would split its
    // attribute in two.
    for (std::string attribute; std::getline(attributes, attribute, ';');) {
        const auto equals = attribute.find('=');
        // Drops pieces without '=', such as the empty one between two ';' in a row.
        if (equals == std::string::npos) continue;
        std::string value = attribute.substr(equals + 1);
        for (const auto& [placeholder, filled] : values)
            value = replaceAll(value, placeholder, filled);
        // Quoting comes after all placeholders are filled, so it covers the joined value: server
        // db1, port 1521 and database PAY give DBQ=db1:1521/PAY; without braces.
        result += attribute.substr(0, equals + 1) + odbcQuoted(value) + ";";
    }
    return result;
}

std::string postgresqlConnectionString(const ConnectionParameters& connection) {
    return "host=" + libpqQuoted(connection.server) + " port=" + std::to_string(connection.port) +
           " dbname=" + libpqQuoted(connection.database) + " user=" + libpqQuoted(connection.user) +
           " password=" + libpqQuoted(connection.password) +
           " connect_timeout=10 client_encoding=UTF8";
}

std::string sqliteConnectionString(const ConnectionParameters& connection) {
    if (connection.database.find('"') != std::string::npos) {
        throw std::invalid_argument("database file name holds '\"'");
    }
    return "db=\"" + connection.database + "\" timeout=10";
}

}  // namespace payroll
