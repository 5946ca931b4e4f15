#pragma once

#include <string>

namespace payroll {

// The database servers the payroll system may run on.
enum class Provider { Oracle, SqlServer, PostgreSQL, SQLite };

// The provider's name as the system shows and compares it ("Oracle", "SQL Server", ...).
std::string providerName(Provider provider);

// Where and as whom to connect. For SQLite, `database` is the database file.
struct ConnectionParameters {
    Provider provider = Provider::SQLite;
    std::string server;
    int port = 0;
    std::string database;
    std::string user;
    std::string password;
};

}  // namespace payroll
