#pragma once

#include <string>

#include "support/payroll_rows.h"
#include "worker_rows.h"

namespace test_support {

// An accident of worker 000001 at work, attended on the day after, with a first CAT receipt.
inline PayrollRow accident(const std::string& date, const PayrollRow& changes = {}) {
    return withChanges({{"A_EMP", "001"},
                        {"A_COD", "000001"},
                        {"A_DAT", date},
                        {"A_CLA", "0"},
                        {"A_HOR", "09:40"},
                        {"A_TRA", "02:15"},
                        {"A_CAT", "1"},
                        {"A_POL", "N"},
                        {"A_GER", "200004300"},
                        {"A_LOC", "1"},
                        {"A_LOC_LOC", "SETOR DE PRODUCAO"},
                        {"A_LOC_LOG", "RUA DAS FLORES"},
                        {"A_LOC_NUM", "120"},
                        {"A_LOC_CEP", "01.310-100"},
                        {"A_LOC_CMU", "3550308"},
                        {"A_LOC_UF", "SP"},
                        {"A_PAR", "753030000"},
                        {"A_LATE", "2"},
                        {"A_AGE", "302010600"},
                        {"A_ATE_DAT", "2024-03-06"},
                        {"A_ATE_HOR", "11:30"},
                        {"A_ATE_INT", "1"},
                        {"A_ATE_AFA", "0"},
                        {"A_ATE_DUR", "15"},
                        {"A_LES", "702005000"},
                        {"A_ATE_CID", "S610"},
                        {"A_MED_NOM", "DR. PAULO SOUZA"},
                        {"A_MED_ORG", "0"},
                        {"A_MED_NUM", "123456"},
                        {"A_MED_UF", "SP"},
                        {"A_ULT_CAT", ""},
                        {"A_ESOCIAL_STA", "0"}},
                       changes);
}

// A toxicological exam of worker 000001 of the kind (T_TIPO), collected on the date.
inline PayrollRow exam(const std::string& collected, int kind, const PayrollRow& changes = {}) {
    return withChanges({{"T_EMP", "001"},
                        {"T_COD", "000001"},
                        {"T_DCOLET", collected},
                        {"T_TIPO", std::to_string(kind)},
                        {"T_DATA", "2024-04-12"},
                        {"T_CNPJ", "12.345.678/0001-95"},
                        {"T_NLAUDO", "TX123456789"},
                        {"T_NOME", "DRA. ANA OLIVEIRA"},
                        {"T_CRM", "123456"},
                        {"T_EST", "SP"},
                        {"T_ESOCIAL_STA", "0"}},
                       changes);
}

}  // namespace test_support
