#pragma once

#include <string>

#include "payroll/database_text.h"
#include "payroll/provider.h"

namespace payroll {

// How the database is reached and read. A template is a list of ATTRIBUTE=value pairs separated by
// ';' whose values name %DRIVER%, %SERVER%, %PORT%, %DATABASE%, %USER% and %PASSWORD%. Each
// filled-in value is quoted as a whole when it needs it, so a password holding ';' or '}'
// cannot add attributes. FreeTDS is asked for UTF-8 text (ClientCharset), whatever the server's
// collation holds.
struct OdbcProviderSettings {
    std::string oracleDriver = "Oracle";
    std::string oracleTemplate =
        "DRIVER=%DRIVER%;DBQ=%SERVER%:%PORT%/%DATABASE%;UID=%USER%;PWD=%PASSWORD%";
    std::string sqlServerDriver = "FreeTDS";
    std::string sqlServerTemplate =
        "DRIVER=%DRIVER%;SERVER=%SERVER%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USER%;"
        "PWD=%PASSWORD%;TDS_Version=7.4;ClientCharset=UTF-8";
    // The code page of text that reaches the program not in UTF-8, on every provider.
    CodePage codePage = CodePage::Windows1252;
};

// An ODBC attribute value as it is, or in braces with closing braces doubled when it holds
// ';', '=', a brace or surrounding blanks.
std::string odbcQuoted(const std::string& value);

// A libpq keyword value in single quotes, quotes and backslashes escaped.
std::string libpqQuoted(const std::string& value);

// The ODBC connection string of an Oracle or SQL Server connection.
std::string odbcConnectionString(const ConnectionParameters& connection,
                                 const OdbcProviderSettings& settings);

// The libpq connection string of a PostgreSQL connection; the server converts the database's text
// to UTF-8 (client_encoding).
std::string postgresqlConnectionString(const ConnectionParameters& connection);

// The SOCI SQLite connection string of a database file. A file name holding '"' cannot be
// expressed in it and is refused with std::invalid_argument.
std::string sqliteConnectionString(const ConnectionParameters& connection);

}  // namespace payroll
