#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "builders/build_context.h"
#include "esocial/events/esocial_evento.h"
#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace builders {

// A CPF cut out of its mask 999.999.999-99: characters 1-3, 5-7, 9-11 and 13-14, and the digits
// other than 0 that the cut left out (a CPF stored without its mask, or with more digits).
struct MaskedCpf {
    std::string digits;
    std::string droppedDigits;
};
MaskedCpf cutMaskedCpf(std::string_view masked);

// The contact columns of the context's company in CTBEMPR2; nothing when it has no row.
std::optional<payroll::Record> companyContact(payroll::PayrollSession& session,
                                              const BuildContext& context);

// ideRespInf of the closing events from the company's contact: a company without a row sends
// empty fields, which the writer reports. A CPF whose cut drops digits adds an alert.
void fillResponsiblePerson(esocial::TeSocialEvento& event,
                           const std::optional<payroll::Record>& contact);

}  // namespace builders
