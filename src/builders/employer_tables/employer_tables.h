#pragma once

#include <string>
#include <string_view>

#include "builders/builder.h"

namespace builders {

// The month from which the employer's information (S-1000) is valid. eSocial takes no table
// event of the employer that starts before it.
inline constexpr std::string_view employerValidityStart = "2018-08";
// A validity start ("yyyy-mm") moved up to the employer's own when it is earlier.
std::string withinEmployerValidity(std::string_view start);

// The employer-table events: S-1000 of the current company, S-1005 of an establishment (a
// company with its payroll parameters, by E_CO), S-1020 per company and parameter row, S-1010
// of a rubric, S-1030 of a job, S-1070 per pending row of a process.
void MontarS1000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1005(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1010(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1020(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1030(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1070(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
