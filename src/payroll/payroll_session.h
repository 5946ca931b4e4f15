#pragma once

#include <soci/soci.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "payroll/connection_strings.h"
#include "payroll/provider.h"

namespace payroll {

// The connection to the payroll database could not be established. Its message is the one
// shown to the clerk before the program ends.
class ConnectionError : public std::runtime_error {
  public:
    explicit ConnectionError(std::string detail);
    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;  // the driver's own words, for support staff
};

inline constexpr const char* connectionFailureMessage =
    "Falha em estabelecer conexão com o Servidor de Dados.";

// The one connection of the program to the payroll database.
class PayrollSession {
  public:
    // Connects to the provider's database; throws ConnectionError when that fails.
    static PayrollSession connect(const ConnectionParameters& connection,
                                  const OdbcProviderSettings& odbc = {});

    // Creates a new, empty SQLite database file (for demonstrations and tests); refuses a file
    // that already exists.
    static PayrollSession createSqliteDatabase(const std::string& file);

    PayrollSession(PayrollSession&&) noexcept;
    PayrollSession& operator=(PayrollSession&&) noexcept;
    ~PayrollSession();

    Provider provider() const { return provider_; }
    // The code page of the database's text that does not arrive in UTF-8 (records.h decodes it).
    CodePage codePage() const { return codePage_; }
    void setCodePage(CodePage codePage) { codePage_ = codePage; }
    soci::session& sql() { return *sql_; }

    // This connection among the live sessions of every workstation: "host process serial".
    const std::string& name() const { return name_; }

    // True the first time it is asked for the thing in this session: what a session checks once
    // (a table of the program's own) is not checked again.
    bool firstTime(std::string_view what) { return checked_.emplace(what).second; }
    // What the session found out about the database once (whether a table has a column), kept
    // for the rest of the session.
    template <typename FindOut>
    bool remembered(const std::string& what, FindOut findOut) {
        if (const auto known = facts_.find(what); known != facts_.end()) return known->second;
        const bool fact = findOut();
        facts_.emplace(what, fact);
        return fact;
    }

    // Runs a write in a transaction of its own: begun before, committed after; rolled back
    // when the write throws, and the error passed on.
    template <typename Write>
    void runWrite(Write&& write) {
        soci::transaction transaction(*sql_);
        write(*sql_);
        transaction.commit();
    }

  private:
    PayrollSession(Provider provider, std::unique_ptr<soci::session> sql);

    Provider provider_;
    CodePage codePage_ = CodePage::Windows1252;
    std::unique_ptr<soci::session> sql_;
    std::string name_;
    std::set<std::string, std::less<>> checked_;
    std::map<std::string, bool> facts_;
};

}  // namespace payroll
