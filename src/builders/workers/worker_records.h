#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
                                      const std::string& companyCode);
// cnpjSindCategProf: the digits of the CNPJ of the union of the category (S_PRE "S") of the
// worker's company (S_EMP); a union without company serves every company that has none of its
// own. Refused, naming the worker, when there is none or more than one: the contract groups
// require exactly one.
std::string categoryUnionCnpj(payroll::PayrollSession& session, const payroll::Record& worker);

// A dependant the worker declares for income tax or family allowance (FOLDEPEN).
struct Dependant {
    std::string type;  // tpDep
    std::string name;
    esocial::Date birth;
    std::string cpf;  // digits; empty when the payroll has none
    bool incomeTax = false;
    bool familyAllowance = false;
    bool unableToWork = false;
};
// The worker's dependants: the FOLDEPEN rows of the worker's company and code. A dependant the
// layouts cannot take as the payroll keeps it refuses the worker: no name, birth date or
// kinship, a kinship without a dependant type, a kinship the layouts only take with a
// description of the dependency (tpDep 99, which the payroll does not keep), and an income-tax
// dependant without CPF.
std::vector<Dependant> declaredDependants(payroll::PayrollSession& session,
                                          const payroll::Record& worker);

// The worker's address in Brazil (endereco/brasil): type, street, house number, district, CEP
// digits, municipality and state. The street, CEP, municipality and state are required.
void fillAddress(esocial::ValueGroup& brasil, const payroll::Record& worker);
// nrLograd of a street text that keeps the house number after its last comma ("RUA 25 DE
// MARCO, 1200" gives "1200"); "S/N" when there is none.
std::string houseNumber(std::string_view street);

// infoDeficiencia: the flag of the worker's deficiency "S", the others "N", and infoCota "S":
// a worker with a deficiency or rehabilitated counts towards the quota. Nothing for a worker
// without one (FP_DEF not "S", or a code outside the table).
void fillDeficiency(esocial::ValueGroup& parent, const payroll::Record& worker);

// The worker's personal codes, refused by name when the payroll leaves them empty or holds a
// code outside the tables.
std::string workerSex(const payroll::Record& worker);  // sexo of FP_C16 (0 male)
// racaCor of FP_COR; "not informed" (6) is refused for an event dated from 2024-04-22 on (the
// admission or the change).
std::int64_t workerRace(const payroll::Record& worker, const esocial::Date& eventDate);
std::string workerEducation(const payroll::Record& worker);  // grauInstr of FP_C15
// estCiv of FP_C17; none for a code without one (the field is optional).
std::optional<std::int64_t> workerMaritalStatus(const payroll::Record& worker);
std::string workerNationality(const payroll::Record& worker);  // paisNac of FP_PAIS
std::string workerCbo(const payroll::Record& worker);          // CBOCargo: FP_CBO's 6 digits
// A required date or text column of the worker; refused by name when empty.
esocial::Date requiredWorkerDate(const payroll::Record& worker, std::string_view column,
                                 std::string_view field);
std::string requiredWorkerText(const payroll::Record& worker, std::string_view column,
                               std::string_view field);

// Whether the worker's category (FP_CAT) is the apprentice's, "103".
bool isApprentice(const payroll::Record& worker);
// aprend of an apprentice hired directly: the qualifying entity (FP_APR_ENT, required) and the
// establishment of the practical activities (FP_APR_PRA, when the payroll has one).
void fillApprentice(esocial::ValueGroup& celetista, const payroll::Record& worker);
// tpRegJor of the job's F_REGIME.
std::int64_t workingTimeRegime(const payroll::Record& worker);

}  // namespace builders
