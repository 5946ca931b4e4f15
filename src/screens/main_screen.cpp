/*
 * Starts the program's session and keeps the company box and pending counters in step with the
 * database. start must succeed before the other methods are used, because they work on the session
 * it opens. Both the start and a change of company end in refreshCompanyAndCounters, which reads
 * by the current company code.
 */
#include "screens/main_screen.h"

#include "payroll/company_list.h"
#include "payroll/oracle_session.h"
#include "payroll/pending_counters.h"

namespace screens {

MainScreen::MainScreen(payroll::OdbcProviderSettings odbc)
    : odbc_(std::move(odbc)), counters_(pendingCounterLabels()) {}

MainScreen::StartResult MainScreen::start(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return StartResult::NoArguments;
    if (started_) return StartResult::Started;
    const payroll::StartArguments start = payroll::readStartArguments(arguments, connection_);
    databaseDateFormat_ = start.databaseDateFormat;
    connection_ = start.connection;
    companyCode_ = start.companyCode;
    started_ = true;
    session_ = payroll::PayrollSession::connect(connection_, odbc_);
    if (session_->provider() == payroll::Provider::Oracle) {
        payroll::prepareOracleSession(*session_, payroll::localFirstMonthLongName());
    }
    refreshCompanyAndCounters();
    return StartResult::Started;
}

void MainScreen::refreshCompanyAndCounters() {
    if (const auto parameters = payroll::readCompanyParameters(*session_, companyCode_)) {
        if (companyParametersFound) companyParametersFound(*parameters);
    }
    // The box is read once and then kept, so companies added later do not appear; while it is
    // empty, each refresh tries again.
    if (companyItems_.empty()) fillCompanyBox();
    counters_ = pendingCounterLabels();
    for (CounterLabel& label : counters_) {
        const auto& rule = payroll::statusFlagRule(label.event);
        showCount(label, payroll::countPending(*session_, rule, companyCode_, consolidationFlag_));
    }
}

void MainScreen::chooseCompany(std::size_t item) {
    selectedCompany_ = item;
    companyCode_ = companyItems_.at(item).substr(0, 3);
    refreshCompanyAndCounters();
}

void MainScreen::fillCompanyBox() {
    for (const payroll::Company& company : payroll::readCompanies(*session_)) {
        // The size before the push is the index the company is about to get: a match on the third
        // company gives 2.
        if (company.code.substr(0, 3) == companyCode_) selectedCompany_ = companyItems_.size();
        companyItems_.push_back(company.code + "  " + company.name);
    }
}

}  // namespace screens
