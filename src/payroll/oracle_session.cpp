/*
 * Aligns the language, date format and character set of Oracle sessions with the workstation. The
 * client's NLS_LANG has to be set before the first connection; the ALTER SESSION statements then
 * run on an open session.
 */
#include "payroll/oracle_session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <sstream>

#include "payroll/payroll_session.h"

namespace payroll {

namespace {

std::string trimmedUpper(const std::string& text) {
    std::string result;
    // The unsigned char matters: std::toupper is undefined for negative values, which accented
    // letters can have as plain char.
    for (unsigned char c : text) result += static_cast<char>(std::toupper(c));
    const auto first = result.find_first_not_of(" \t");
    const auto last = result.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : result.substr(first, last - first + 1);
}

}  // namespace

std::vector<std::string> oracleSessionStatements(const std::string& firstMonthLongName) {
    const bool american = trimmedUpper(firstMonthLongName) == "JANUARY";
    return {
        std::string("ALTER SESSION SET NLS_LANGUAGE = ") +
            (american ? "'AMERICAN'" : "'BRAZILIAN PORTUGUESE'"),
        "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'",
    };
}

std::string oracleClientLanguage(const std::string& workstationValue) {
    const auto point = workstationValue.find('.');
    // Without a point the whole value is kept, since substr() accepts npos:
    // "AMERICAN_AMERICA.WE8MSWIN1252" becomes "AMERICAN_AMERICA.AL32UTF8", and an empty value
    // becomes ".AL32UTF8".
    return workstationValue.substr(0, point) + ".AL32UTF8";
}

void useUtf8OracleClient() {
    const char* current = std::getenv("NLS_LANG");
    ::setenv("NLS_LANG", oracleClientLanguage(current ? current : "").c_str(), 1);
}

std::string localFirstMonthLongName() {
    std::tm january{};
    january.tm_mon = 0;
    january.tm_mday = 1;
    january.tm_year = 100;
    std::ostringstream name;
    try {
        name.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown user locale leaves the classic one, whose month names are English.
    }
    // The format 'B' asks for the full month name, which depends on tm_mon alone.
    std::use_facet<std::time_put<char>>(name.getloc()).put(name, name, ' ', &january, 'B');
    return name.str();
}

bool prepareOracleSession(PayrollSession& session, const std::string& firstMonthLongName) {
    try {
        session.runWrite([&](soci::session& sql) {
            for (const auto& statement : oracleSessionStatements(firstMonthLongName)) {
                // A statement that throws leaves the loop and the transaction, so the two settings
                // take effect together or the function returns false.
                sql << statement;
            }
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace payroll
