/*
 * Reads the answer of an identifier query into its status and identifier list, through a function
 * that readRoot calls with the root group.
 */
#include "esocial/answers/ret_consulta_ident_evt.h"

#include "esocial/answers/answer_record_reading.h"

namespace esocial {

bool TRetConsultaIdentEvt::ReadAnswer() {
    // Clearing first matters because identifiers are appended: a second call would otherwise
    // duplicate them, and a failed one would leave old values among the new.
    status = {};
    retornoIdentificadoresEvts = {};
    return readRoot(rootElement, [this](const AnswerGroup& answer) {
        readStatusCode(answer.group("status"), status);
        const AnswerGroup list = answer.group("retornoIdentificadoresEvts");
        TRetIdentEvtsCollection& identifiers = retornoIdentificadoresEvts;
        identifiers.qtdeTotEvtsConsulta = list.integer<std::int64_t>("qtdeTotEvtsConsulta");
        identifiers.dhUltimoEvtRetornado = list.dateTime("dhUltimoEvtRetornado");
        // Each identifier is an identificadorEvt inside the one identificadoresEvts.
        for (const AnswerGroup& item :
             list.group("identificadoresEvts").items("identificadorEvt")) {
            identifiers.items.push_back({item.text("id"), item.text("nrRec")});
        }
    });
}

}  // namespace esocial
