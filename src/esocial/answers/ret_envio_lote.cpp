/*
 * Reads the send-batch answer into the four records, which are reset first so that a failed or
 * repeated reading shows nothing of an earlier one.
 */
#include "esocial/answers/ret_envio_lote.h"

#include "esocial/answers/answer_record_reading.h"

namespace esocial {

bool TRetEnvioLote::ReadAnswer() {
    ideEmpregador = {};
    ideTransmissor = {};
    status = {};
    dadosRecepcaoLote = {};
    return readRoot(rootElement, [this](const AnswerGroup& answer) {
        readBatchParties(answer, ideEmpregador, ideTransmissor);
        readStatus(answer.group("status"), status);
        readDadosRecepcaoLote(answer.group("dadosRecepcaoLote"), dadosRecepcaoLote);
    });
}

}  // namespace esocial
