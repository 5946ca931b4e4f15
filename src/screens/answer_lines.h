#pragma once

#include <string>
#include <vector>

#include "esocial/answers/answer_records.h"
#include "esocial/model/date_time.h"

namespace esocial {
class TRetEnvioLote;
}

namespace screens {

// How the screens write the service's answers into their memos.

// A batch or an event the service took: answer code 201 or 202.
bool acceptedCode(int cdResposta);

// "dd/mm/yyyy hh:nn:ss", as the window shows a moment.
std::string shownMoment(const esocial::DateTime& moment);

// The occurrences of a refused batch, each as " Ocorrencia n" (counted from 0) and its code,
// description, type and location lines.
void addOccurrenceLines(std::vector<std::string>& lines,
                        const esocial::TOcorrenciasCollection& occurrences);

// The answer to the send of one record's batch (an empty line, its code and message, then the
// occurrences of a refused batch or the employer, transmitter and reception lines of a batch
// taken); true when the service took the batch.
bool addRecordSendLines(std::vector<std::string>& lines, const esocial::TRetEnvioLote& answer);

}  // namespace screens
