#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "builders/build_context.h"
#include "esocial/model/date_time.h"
#include "esocial/model/value_tree.h"
#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace builders {

// What the worker events read from the payroll, and the groups they fill alike.

// The worker of the record (FOLFUNCI) with its situation (FOLCONDI) and job (FOLFUNCA); none
// when the code is unknown, of another company without consolidation, or dismissed (C_AT 1).
std::optional<payroll::Record> findWorker(payroll::PayrollSession& session,
                                          const BuildContext& context);
// The same, with the worker's schedule (FOLHORAR on FP_C13); none without a schedule row.
std::optional<payroll::Record> findWorkerWithSchedule(payroll::PayrollSession& session,
                                                      const BuildContext& context);

// dtBase: the month of the collective agreement of the company (P_DTBASE); 0, which is not
// sent, without a parameter row.
std::int64_t collectiveAgreementMonth(payroll::PayrollSession& session,
                                      const BuildContext& context);
// cnpjSindCategProf: the digits of the CNPJ of the first union marked "S" (S_PRE); empty
// without one.
std::string categoryUnionCnpj(payroll::PayrollSession& session);

// A dependant the worker declares for income tax or family allowance (FOLDEPEN).
struct Dependant {
    std::string type;  // tpDep
    std::string name;
    esocial::Date birth;
    std::string cpf;  // digits; empty when the payroll has none
    bool incomeTax = false;
    bool familyAllowance = false;
    bool unableToWork = false;
    bool male = false;
};
// The worker's dependants: the FOLDEPEN rows of the worker's company and code.
std::vector<Dependant> declaredDependants(payroll::PayrollSession& session,
                                          const payroll::Record& worker);

// The worker's address in Brazil (endereco/brasil) but its number, which the events send
// differently: type, street, district, CEP digits, municipality and state.
void fillAddressWithoutNumber(esocial::ValueGroup& brasil, const payroll::Record& worker);

// infoDeficiencia: the flag of the worker's deficiency "S", the others "N", and infoCota.
// Nothing for a worker without one (FP_DEF not "S", or a code outside the table).
void fillDeficiency(esocial::ValueGroup& parent, const payroll::Record& worker,
                    std::string_view quota);

// Whether the worker's category (FP_CAT) is the apprentice's, "103".
bool isApprentice(const payroll::Record& worker);

// sexo of FP_C16 (0 male) and of D_SEX.
std::string sexCode(bool male);
bool isMale(const std::string& payrollSex);

}  // namespace builders
