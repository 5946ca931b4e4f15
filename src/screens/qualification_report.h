#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/qualification_return.h"

namespace screens {

// The inconsistency report "Esocial - Arquivo de Qualificação": one line per stored worker.
inline constexpr std::string_view qualificationReportTitle = "ESOCIAL - Arquivo de Qualificação";

// "EVENTO": a blank, then the text of each result that signals a problem, in field order; the
// registry's name (characters 5 to 69 of CPF_NOME, trimmed) followed by two blanks.
std::string qualificationEvento(const QualificationCells& cells);
// "PROVIDÊNCIAS": a blank, then the guidance of ORIENT_CPF and ORIENT_NIS; a NIS guidance has
// its two parts on two lines.
std::string qualificationProvidencias(const QualificationCells& cells);

struct QualificationReportLine {
    std::string cpf, nis, name, birthDate;  // birth date "dd/mm/yyyy"
    std::string evento, providencias;
};

// The company's ESOQUALIFICACAO rows, ordered by company and CPF, as report lines.
std::vector<QualificationReportLine> qualificationReportLines(payroll::PayrollSession& session,
                                                              const std::string& companyCode);

}  // namespace screens
