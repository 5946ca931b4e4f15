#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payroll/company_parameters.h"
#include "payroll/connection_strings.h"
#include "payroll/payroll_session.h"
#include "payroll/start_arguments.h"
#include "screens/pending_counter_labels.h"

namespace screens {

// The main window without its widgets: the start-up from the command line, the one database
// connection, the shared run-time values, the company box and the pending counters.
class MainScreen {
public:
    enum class StartResult { NoArguments, Started };

    explicit MainScreen(payroll::OdbcProviderSettings odbc = {});

    // The start-up of the first activation. Without arguments nothing happens and the program
    // is to end silently. A port that is not a whole number throws StartArgumentError before
    // connecting and leaves the start-up to be tried again; a failed connection throws
    // ConnectionError. Later calls after a successful start do nothing.
    StartResult start(const std::vector<std::string>& arguments);

    // Hands the company's ESOCIAL_PARAM row, when it has one, to companyParametersFound; fills
    // the company box the first time; then recounts the pending rows. A failing statement throws
    // and leaves the counters after it at "[000]".
    void refreshCompanyAndCounters();

    // Takes the company's parameters into the settings (the application wires it to the
    // settings store: shown on the settings screen, saved and loaded again).
    std::function<void(const payroll::CompanyParameters&)> companyParametersFound;

    // The clerk picks a company in the box: its first 3 characters become the company code.
    void chooseCompany(std::size_t item);

    // The code page of the database's text (settings "[Banco] PaginaCodigo"), for the
    // connection start makes.
    void setDatabaseCodePage(payroll::CodePage codePage) { odbc_.codePage = codePage; }

    payroll::PayrollSession& session() { return *session_; }
    const std::string& companyCode() const { return companyCode_; }
    const std::string& consolidationFlag() const { return consolidationFlag_; }
    void setConsolidationFlag(std::string flag) { consolidationFlag_ = std::move(flag); }
    const std::string& databaseDateFormat() const { return databaseDateFormat_; }
    const std::vector<std::string>& companyItems() const { return companyItems_; }
    std::optional<std::size_t> selectedCompany() const { return selectedCompany_; }
    const std::vector<CounterLabel>& counters() const { return counters_; }

private:
    void fillCompanyBox();

    payroll::OdbcProviderSettings odbc_;
    payroll::ConnectionParameters connection_;
    std::optional<payroll::PayrollSession> session_;
    bool started_ = false;
    std::string databaseDateFormat_;
    std::string companyCode_;
    std::string consolidationFlag_ = "N";
    std::vector<std::string> companyItems_;
    std::optional<std::size_t> selectedCompany_;
    std::vector<CounterLabel> counters_;
};

}  // namespace screens
