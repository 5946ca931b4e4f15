#pragma once

#include "builders/builder.h"

namespace builders {

// S-3000 exclusion of an event the service accepted, named by its code and receipt
// (context.exclusion), about the worker of the record key, or the worker of the CPF the clerk
// typed. S-1200 and S-1210 also name their period.
void MontarS3000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
