#pragma once

#include <string>
#include <vector>

#include "builders/builder.h"

namespace builders {

// Receipts of S-1200 events already accepted that the installation lists for a competence
// ("02/2022"): lines of a 23-character receipt number, a blank and a 6-character worker code. A
// worker's event rectifies the one whose receipt is known, from the payroll log
// (FOLESOCIAL_PROTOCOL_DET) or else from these lists; without a known receipt it is an original.
struct RectifiedCompetence {
    std::string competence;
    std::vector<std::string> lines;
};
using RectificationLists = std::vector<RectifiedCompetence>;

// The lists of the installation: competences 02/2022 and 03/2022, with no receipts until the
// installation lists them.
const RectificationLists& installedRectifications();

// S-1200 of every row of the context's block, one event per row, from the monthly payroll
// (FOLMOVIM, or FOLDECIM for the annual 13th salary), the pro-labore ("[P]" rows, FOLPROLA) and
// the self-employed payments ("[A]" rows, FOLAUTONOMO) of the period inputs' competence. A row
// without its payroll record is left out; a missing pro-labore or self-employed rubric in the
// parameters ends the block; a row whose values cannot go as the payroll holds them (a grade
// of exposure outside the table, a partner or self-employed person without the name, birth date
// or occupation their remuneration must carry when no S-2300 of theirs is known) is left out.
// Either way the events built stay and BuildIncomplete tells why.
// A "1ª Parc 13º + Mensal" row that sends the first installment gets "  (Dec.Terc: 1.350,00)"
// appended to its text in the block.
void MontarS1200(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void buildRemunerations(BuildContext& context, payroll::PayrollSession& session,
                        esocial::TEventos& eventos, const RectificationLists& rectifications);

}  // namespace builders
