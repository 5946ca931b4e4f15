#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/exclusion_screen.h"

namespace screens {

// The company's log rows of the event sent on or after the day that hold a receipt, ordered by
// date, time, code and sequence, added to the list.
void addExcludableSends(payroll::PayrollSession& session, const std::string& companyCode,
                        const std::string& event, const std::tm& since, ExclusionList& list);

// The workers of a block with their receipts (FOLESOCIAL_PROTOCOL_DET), by worker code, of the
// period code and between the block's first and last worker code.
std::vector<std::pair<std::string, std::string>> blockWorkerReceipts(
    payroll::PayrollSession& session, const std::string& companyCode, const std::string& event,
    const std::string& periodCode, const std::string& firstCode, const std::string& lastCode);

// The code of the company's worker with that CPF, if one has it.
std::optional<std::string> workerWithCpf(payroll::PayrollSession& session,
                                         const std::string& companyCode, const std::string& cpf);

}  // namespace screens
