#pragma once

#include <string>
#include <string_view>

#include "builders/build_context.h"
#include "esocial/model/decimal.h"
#include "esocial/model/versions.h"
#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace builders {

// The labour-lawsuit events exist from the S-1.1 layouts on; under earlier layouts their builders
// add nothing and say nothing.
bool layoutHasLawsuitEvents(esocial::TVersaoeSocial version);

// Each lawsuit event has its own status flag in the lawsuit row.
enum class LawsuitEvent { S2500, S2501 };

// The lawsuit row (P_TIPO 1) of the current company still pending for the event, joined with
// its worker (same company, FP_COD = P_CODIGO), with the given columns of both tables.
// A lawsuit is identified by its number in court, E_NUM: the pending lists put it in the grid
// and the receipt marks the rows by it, while P_NUM is the process number of the S-1070 table
// and need not be the same. A lawsuit has one row per claimant: the pending lists show the
// claimant's worker code (P_CODIGO) as the record's text, and the row of that claimant is read;
// without a text, the first claimant by code. Refuses the build when there is no such row.
payroll::Record pendingLawsuit(const BuildContext& context, payroll::PayrollSession& session,
                               LawsuitEvent event, std::string_view columns);

// How refusals name a lawsuit row ("Processo trabalhista 00012345620235020001", needs E_NUM).
std::string lawsuitRecord(const payroll::Record& lawsuit);

// A money column of the lawsuit row, in cents.
esocial::Decimal amount(const payroll::Record& lawsuit, std::string_view column);

}  // namespace builders
