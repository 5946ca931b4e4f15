#pragma once

#include <string_view>
#include <vector>

namespace payroll {

// When a pending list or counter is limited to the current company.
enum class CompanyFilter {
    Never,               // rows of every company
    Always,              // only the current company, whatever the consolidation
    UnlessConsolidated,  // only the current company while the consolidation flag is "N"
};

// Where an event's source rows keep their status flag and when a row is pending. A row is
// pending while its flag holds the pending value; recording the event's receipt sets it to 1.
struct StatusFlagRule {
    std::string_view event;             // "S-2200"
    std::string_view table;             // "FOLFUNCI"
    std::string_view flagColumn;        // "F_ESOCIAL_STA"
    std::string_view pendingCondition;  // SQL condition on the table's own columns, constants only
    std::string_view companyColumn;     // "FP_EMP"
    CompanyFilter companyFilter;
};

// Every event whose source rows carry a status flag.
const std::vector<StatusFlagRule>& statusFlagRules();

// The rule of an event ("S-1010", "S-2230 férias", ...); throws std::out_of_range for an event
// without a flag.
const StatusFlagRule& statusFlagRule(std::string_view event);

}  // namespace payroll
