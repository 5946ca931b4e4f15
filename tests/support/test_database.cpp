/*
 * Gives each TestDatabase a database under a unique name and removes it in the destructor. SQLite
 * gets a file in the temporary directory; the two PostgreSQL backends get a database created
 * through a short administrative session on the server described by ESOCIAL_TEST_PG. The
 * constructor fills the connection parameters once, and connect(), startArguments() and the
 * destructor all work from them.
 */
#include "support/test_database.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include <soci/postgresql/soci-postgresql.h>

namespace test_support {

namespace {

// Splits the variable at white space and each word at its first "=", so "host=localhost port=5432"
// yields two entries. Words without "=" are skipped, a repeated key keeps its last value, and
// quoted values containing blanks are not understood. An unset variable gives an empty map.
std::map<std::string, std::string> postgresServer() {
    std::map<std::string, std::string> values;
    const char* text = std::getenv("ESOCIAL_TEST_PG");
    std::istringstream words(text ? text : "");
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

// The random part separates processes and the atomic counter separates calls within one, for
// example "esocial_test_48213_0" and then "esocial_test_48213_1". With that prefix the name has
// only lower-case letters, digits and underscores, so the SQL statements can use it unquoted.
std::string uniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    static const auto seed = std::random_device{}();
    return prefix + std::to_string(seed % 1000000) + "_" + std::to_string(counter++);
}

// Connects to the database named in the variable, not to the test's own, because PostgreSQL cannot
// drop the database a session is connected to. at() throws when one of the five keys is missing.
soci::session administration() {
    const auto server = postgresServer();
    return soci::session(*soci::factory_postgresql(),
                         "host=" + server.at("host") + " port=" + server.at("port") +
                             " dbname=" + server.at("dbname") + " user=" + server.at("user") +
                             " password=" + server.at("password"));
}

}  // namespace

const std::vector<Backend>& allBackends() {
    static const std::vector<Backend> backends{Backend::SQLite, Backend::PostgreSQL,
                                               Backend::PostgreSQLOverOdbc};
    return backends;
}

std::string backendName(Backend backend) {
    switch (backend) {
        case Backend::SQLite: return "SQLite";
        case Backend::PostgreSQL: return "PostgreSQL";
        case Backend::PostgreSQLOverOdbc: return "PostgreSQLOverOdbc";
    }
    return {};
}

// SQLite needs no server. For the others the presence of a port in the variable decides; no
// connection is tried.
bool backendAvailable(Backend backend) {
    return backend == Backend::SQLite || postgresServer().count("port") != 0;
}

// An unset, empty or "false" CI variable counts as a developer's machine; another value, even "0",
// counts as CI.
bool runningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) != "" && std::string(ci) != "false";
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::SQLite) {
        connection_.provider = payroll::Provider::SQLite;
        connection_.database =
            (std::filesystem::temp_directory_path() / (uniqueName("esocial_test_") + ".db"))
                .string();
        payroll::PayrollSession::createSqliteDatabase(connection_.database);
        return;
    }
    const auto server = postgresServer();
    // The ODBC backend differs from the direct one only in the provider; server, port and login
    // are the same.
    connection_.provider = backend == Backend::PostgreSQL ? payroll::Provider::PostgreSQL
                                                          : payroll::Provider::SqlServer;
    connection_.server = server.at("host");
    connection_.port = std::stoi(server.at("port"));
    connection_.user = server.at("user");
    connection_.password = server.at("password");
    connection_.database = uniqueName("esocial_test_");
    odbc_.sqlServerDriver = "PostgreSQL Unicode";
    odbc_.sqlServerTemplate =
        "DRIVER=%DRIVER%;SERVER=%SERVER%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USER%;"
        "PWD=%PASSWORD%";
    // The temporary session runs the statement and disconnects at the semicolon. It opens no
    // transaction, inside which PostgreSQL refuses CREATE DATABASE.
    administration() << "CREATE DATABASE " + connection_.database;
}

TestDatabase::~TestDatabase() {
    try {
        if (backend_ == Backend::SQLite) {
            std::filesystem::remove(connection_.database);
        } else {
            // FORCE ends sessions still connected to the database, which would otherwise make the
            // drop fail.
            administration() << "DROP DATABASE IF EXISTS " + connection_.database + " WITH (FORCE)";
        }
    } catch (const std::exception&) {
        // A database left behind by a failed test is removed with the server's data folder.
    }
}

payroll::PayrollSession TestDatabase::connect() const {
    return payroll::PayrollSession::connect(connection_, odbc_);
}

// The order is fixed: date format, provider, server, port, database, user, password, company.
// SQLite fills the places it does not use, so the file path stays fifth and the company eighth.
std::vector<std::string> TestDatabase::startArguments(const std::string& companyCode) const {
    switch (backend_) {
        case Backend::SQLite:
            return {"DD/MM/YYYY", "SQLITE", "", "0", connection_.database, "", "", companyCode};
        case Backend::PostgreSQL:
            return {"DD/MM/YYYY", "POSTGRESQL", connection_.server,
                    std::to_string(connection_.port), connection_.database, connection_.user,
                    connection_.password, companyCode};
        case Backend::PostgreSQLOverOdbc:
            return {"DD/MM/YYYY", "MSSQL", connection_.server, std::to_string(connection_.port),
                    connection_.database, connection_.user, connection_.password, companyCode};
    }
    return {};
}

}  // namespace test_support
