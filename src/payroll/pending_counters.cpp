/*
 * Builds and runs the count of pending rows for a rule, adding the company test only when the rule
 * and the consolidation flag call for it.
 */
#include "payroll/pending_counters.h"

#include "payroll/payroll_session.h"

namespace payroll {

std::string pendingCountStatement(const StatusFlagRule& rule, bool byCompany) {
    std::string statement = "SELECT COUNT(*) FROM " + std::string(rule.table) + " WHERE " +
                            std::string(rule.pendingCondition);
    // AND binds tighter than OR, so a pending condition with an OR needs its own parentheses.
    if (byCompany) statement += " AND " + std::string(rule.companyColumn) + " = :company";
    return statement;
}

bool filtersByCompany(const StatusFlagRule& rule, const std::string& consolidationFlag) {
    switch (rule.companyFilter) {
        case CompanyFilter::Never: return false;
        case CompanyFilter::Always: return true;
        case CompanyFilter::UnlessConsolidated: return consolidationFlag == "N";
    }
    // A value outside the enumeration is limited to the company.
    return true;
}

long long countPending(PayrollSession& session, const StatusFlagRule& rule,
                       const std::string& companyCode, const std::string& consolidationFlag) {
    long long count = 0;
    if (filtersByCompany(rule, consolidationFlag)) {
        // SOCI runs the statement when this full expression ends, so count is filled before the
        // return.
        session.sql() << pendingCountStatement(rule, true), soci::use(companyCode),
            soci::into(count);
    } else {
        session.sql() << pendingCountStatement(rule, false), soci::into(count);
    }
    return count;
}

}  // namespace payroll
