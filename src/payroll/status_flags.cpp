/*
 * Holds the fixed table that tells, event by event, which source table and column carry the status
 * flag, which condition marks a row as pending and how the company filter applies.
 * statusFlagRules() hands out the whole table and statusFlagRule() searches it for one event.
 */
#include "payroll/status_flags.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace payroll {

const std::vector<StatusFlagRule>& statusFlagRules() {
    using enum CompanyFilter;
    // Built on the first call and kept until the program ends, so references to its rules stay
    // valid. The rules that never filter by company leave the company column empty, so read
    // companyFilter before using companyColumn. Conditions containing OR put it in parentheses, so
    // that another condition can be added with AND. Some events share a flag: S-2190 and S-2200
    // both use F_ESOCIAL_STA of FOLFUNCI, and S-1070 and S-2500 both use E_STA of FOLPROCE, so a
    // change to the flag affects both.
    static const std::vector<StatusFlagRule> rules{
        {"S-1010", "FOLEVENT", "E_ESOCIAL_STA", "E_ESOCIAL_STA = 0", "", Never},
        {"S-1030", "FOLFUNCA", "F_ESOCIAL_STA", "F_ESOCIAL_STA = 0", "", Never},
        {"S-1050", "FOLHORAR", "H_ESOCIAL_STA", "H_ESOCIAL_STA = 0", "", Never},
        {"S-1060", "FOLAMBIENTE", "A_ESOCIAL_STA", "A_ESOCIAL_STA = 0", "A_EMP", Always},
        {"S-1070", "FOLPROCE", "E_STA", "E_STA = 0", "P_EMP", Always},
        {"S-2190", "FOLFUNCI", "F_ESOCIAL_STA", "F_ESOCIAL_STA = 0", "FP_EMP", UnlessConsolidated},
        {"S-2200", "FOLFUNCI", "F_ESOCIAL_STA", "F_ESOCIAL_STA = 0", "FP_EMP", UnlessConsolidated},
        {"S-2205", "FOLALTERA_FUNC", "AF_ESOCIAL_STA",
         "AF_REG = 'S-2205' AND AF_ESOCIAL_STA = 0", "AF_EMP", UnlessConsolidated},
        {"S-2206", "FOLALTERA_CONTRATO", "AC_ESOCIAL_STA",
         "AC_REG = 'S-2206' AND AC_ESOCIAL_STA = 0", "AC_EMP", UnlessConsolidated},
        {"S-2210", "FOLACIDENTE", "A_ESOCIAL_STA", "A_ESOCIAL_STA = 0", "A_EMP", UnlessConsolidated},
        {"S-2221", "FOLTOXICOLOGICO", "T_ESOCIAL_STA", "T_ESOCIAL_STA = 0", "T_EMP",
         UnlessConsolidated},
        {"S-2230", "FOLTROCA", "T_ESOCIAL_STA",
         "T_ESOCIAL_STA = 0 AND (T_TIP = 'A' OR T_TIP = 'R')", "T_EMP", UnlessConsolidated},
        {"S-2230 férias", "FOLFERIA", "RF_ESOCIAL_STA", "RF_ESOCIAL_STA = 0", "RF_EMP",
         UnlessConsolidated},
        {"S-2240", "FOLFUNCI", "F_S2240_STA",
         "F_S2240_STA = 0 AND FP_CAT IN ('101', '103', '105')", "FP_EMP", UnlessConsolidated},
        {"S-2250", "FOLAVISOPREVIO", "AV_STA", "(AV_STA = 0 OR AV_STA = 4)", "AV_EMP",
         UnlessConsolidated},
        {"S-2298", "FOLREINTEGRACAO", "R_ESOCIAL_STA", "R_ESOCIAL_STA = 0", "R_EMP",
         UnlessConsolidated},
        {"S-2299", "FOLRESCI", "RE_ESOCIAL_STA", "RE_ESOCIAL_STA = 0", "RE_EMP",
         UnlessConsolidated},
        {"S-2500", "FOLPROCE", "E_STA", "P_TIPO = 1 AND E_STA = 0", "P_EMP", UnlessConsolidated},
        {"S-2501", "FOLPROCE", "E_STA2", "P_TIPO = 1 AND E_STA2 = 0", "P_EMP", UnlessConsolidated},
    };
    return rules;
}

const StatusFlagRule& statusFlagRule(std::string_view event) {
    const auto& rules = statusFlagRules();
    // The whole name must match, letter case included: "S-2230" finds the FOLTROCA rule and
    // "S-2230 férias" the FOLFERIA one.
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&](const StatusFlagRule& rule) { return rule.event == event; });
    if (found == rules.end()) {
        throw std::out_of_range("event without a status flag: " + std::string(event));
    }
    return *found;
}

}  // namespace payroll
