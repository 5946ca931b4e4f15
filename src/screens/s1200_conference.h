#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "payroll/payroll_session.h"
#include "screens/text_table.h"

namespace screens {

// What "Procurar" of the S-1200 conference (tela_s1200) reads: the company and its
// consolidation ("S" reads the payroll of every company), the competence as typed ("MM/YYYY"),
// its kind ("Mensal" or "Anual (13º)", told by the first character) and the one worker of the
// periodic tab's box unico_1200, which limits a monthly conference.
struct ConferenceInputs {
    std::string companyCode;
    std::string consolidationFlag = "N";
    std::string competence;
    std::string kind = "Mensal";
    std::string onlyWorker;
};

// The columns of the grid grade_s1200; "INSS" and "STA" stay empty.
enum ConferenceColumn : std::size_t { Registro, Base, Inss, Protocolo, Recibo, Sta };
// The grid before any search: its headings, no rows.
TextTable emptyConference();

// The workers of the payroll of the competence (FOLMOVIM, or FOLDECIM for the 13th salary)
// with a contribution base, in the order of company and worker: the base (F_BIN + F_BIA when
// F_BIN is above 0, else F_BFG) as "#,##0.00", and the protocol and receipt of the worker's
// S-1200 kept per worker under the company's code; then the row "TOTAL". Workers without base
// are left out. Nothing for an empty competence: the grid stays as it was.
std::optional<TextTable> s1200Conference(payroll::PayrollSession& session,
                                         const ConferenceInputs& inputs);

}  // namespace screens
