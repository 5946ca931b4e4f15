#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/qualification_return.h"

namespace screens {

// ESOQUALIFICACAO: the check's results per company and worker. The column of each field: Q_CPF,
// Q_NIS, Q_NOM, Q_NAS, then "Q_" and the field's caption (Q_NIS_INV ... Q_ORIENT_NIS).
std::string qualificationColumn(std::size_t field);

// "Imprimir": replaces the company's stored results with the rows that hold a CPF. Every row is
// checked first: a birth date that is not a date throws std::runtime_error naming the row's
// line, and nothing changes. The delete and the inserts are one transaction, so a failure
// leaves the results of the previous run. Returns the number of rows stored.
std::size_t storeQualification(payroll::PayrollSession& session, const std::string& companyCode,
                               const std::vector<QualificationRow>& rows);

// The company's stored rows, ordered by company and CPF, the birth date as "dd/mm/yyyy".
std::vector<QualificationCells> storedQualification(payroll::PayrollSession& session,
                                                    const std::string& companyCode);

}  // namespace screens
