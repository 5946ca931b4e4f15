#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_records.h"

namespace esocial {

// The answer of the send-batch service (retornoEnvioLoteEventos): the batch status and, when the
// batch was received, the protocol to consult it by (dadosRecepcaoLote.protocoloEnvio).
class TRetEnvioLote : public AnswerReader {
  public:
    static constexpr std::string_view rootElement = "retornoEnvioLoteEventos";

    explicit TRetEnvioLote(std::string retorno) : AnswerReader(std::move(retorno)) {}

    // Fills the records from the answer; false when it holds no send-batch answer or a value
    // that cannot be read, the records keeping what was read up to there.
    bool ReadAnswer();

    TIdeEmpregador ideEmpregador;
    TIdeTransmissor ideTransmissor;
    TStatus status;
    TDadosRecepcaoLote dadosRecepcaoLote;
};

}  // namespace esocial
