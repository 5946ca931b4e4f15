/*
 * Opens the payroll database through SOCI, with the backend and connection string chosen by
 * provider, and gives each connection its name. connect() expects an existing database and reports
 * a failed connection as a ConnectionError, while createSqliteDatabase() expects that the file
 * does not exist yet. Both end in the private constructor, which takes ownership of the SOCI
 * session.
 */
#include "payroll/payroll_session.h"

#include <soci/odbc/soci-odbc.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <atomic>
#include <filesystem>

#include "payroll/oracle_session.h"
#include "payroll/process_identity.h"

namespace payroll {

std::string providerName(Provider provider) {
    switch (provider) {
        case Provider::Oracle:
            return "Oracle";
        case Provider::SqlServer:
            return "SQL Server";
        case Provider::PostgreSQL:
            return "PostgreSQL";
        case Provider::SQLite:
            return "SQLite";
    }
    // A value outside the enum gives an empty name instead of an error.
    return {};
}

// what() gives the fixed message for the clerk; the text of the actual failure is reached only
// through detail().
ConnectionError::ConnectionError(std::string detail)
    : std::runtime_error(connectionFailureMessage), detail_(std::move(detail)) {}

namespace {

soci::connection_parameters connectionParameters(const ConnectionParameters& connection,
                                                 const OdbcProviderSettings& odbc) {
    switch (connection.provider) {
        case Provider::Oracle:
        case Provider::SqlServer:
            return {*soci::factory_odbc(), odbcConnectionString(connection, odbc)};
        case Provider::PostgreSQL:
            return {*soci::factory_postgresql(), postgresqlConnectionString(connection)};
        case Provider::SQLite:
            return {*soci::factory_sqlite3(), sqliteConnectionString(connection)};
    }
    // Thrown inside the try block of connect(), so its caller sees this as a ConnectionError too.
    throw std::logic_error("unknown provider");
}

}  // namespace

PayrollSession PayrollSession::connect(const ConnectionParameters& connection,
                                       const OdbcProviderSettings& odbc) {
    // SQLite would quietly create an empty database where the payroll file is missing.
    if (connection.provider == Provider::SQLite && connection.database != ":memory:" &&
        !std::filesystem::is_regular_file(connection.database)) {
        throw ConnectionError("arquivo não encontrado: " + connection.database);
    }
    if (connection.provider == Provider::Oracle) useUtf8OracleClient();
    try {
        auto sql = std::make_unique<soci::session>(connectionParameters(connection, odbc));
        PayrollSession session(connection.provider, std::move(sql));
        // Set for every provider, not just the ODBC ones, replacing the Windows1252 a session
        // starts with.
        session.setCodePage(odbc.codePage);
        return session;
    } catch (const std::exception& error) {
        throw ConnectionError(error.what());
    }
}

PayrollSession PayrollSession::createSqliteDatabase(const std::string& file) {
    // Any existing path is refused, a directory included, because SQLite would otherwise open an
    // existing database and the caller would not get an empty one.
    if (std::filesystem::exists(file)) {
        throw std::runtime_error("O arquivo " + file + " já existe.");
    }
    ConnectionParameters connection;
    connection.database = file;
    // Not wrapped as in connect(): an error from SOCI reaches the caller as it is.
    auto sql = std::make_unique<soci::session>(*soci::factory_sqlite3(),
                                               sqliteConnectionString(connection));
    return PayrollSession(Provider::SQLite, std::move(sql));
}

PayrollSession::PayrollSession(Provider provider, std::unique_ptr<soci::session> sql)
    : provider_(provider), sql_(std::move(sql)) {
    // One counter for the whole process, atomic so that sessions opened on different threads still
    // get different numbers. The first session's name ends in 1, the second's in 2.
    static std::atomic<int> opened{0};
    name_ = thisProcessName() + " " + std::to_string(++opened);
}

// A move carries the name along and takes no new number. The session moved from is left without a
// connection, so its sql() must not be called.
PayrollSession::PayrollSession(PayrollSession&&) noexcept = default;
PayrollSession& PayrollSession::operator=(PayrollSession&&) noexcept = default;
PayrollSession::~PayrollSession() = default;

}  // namespace payroll
