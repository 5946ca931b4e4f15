#pragma once

#include "builders/builder.h"

namespace builders {

// The company-level events of a period, built from the period inputs of the context (competence
// and kind) and the company record; the record key of the current row is the competence.

// S-1280 complementary information: the substitution of the employer's contribution.
void MontarS1280(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-1295 request for totalisation in contingency, with the person responsible; 2.x layouts only.
void MontarS1295(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-1298 reopening of the period.
void MontarS1298(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-1299 closing of the period: which periodic events it holds.
void MontarS1299(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
