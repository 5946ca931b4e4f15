#pragma once

#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_records.h"

namespace esocial {

// Reading the shared records from their groups; an absent group reads as empty values.
void readInscricao(const AnswerGroup& group, TInscricao& inscricao);
void readOcorrencias(const AnswerGroup& holder, TOcorrenciasCollection& ocorrencias);
// cdResposta and descResposta.
void readStatusCode(const AnswerGroup& group, TStatus& status);
// cdResposta, descResposta and the occurrences.
void readStatus(const AnswerGroup& group, TStatus& status);
void readDadosRecepcaoLote(const AnswerGroup& group, TDadosRecepcaoLote& dados);
// The employer and transmitter of a batch answer.
void readBatchParties(const AnswerGroup& answer, TIdeEmpregador& ideEmpregador,
                      TIdeTransmissor& ideTransmissor);

}  // namespace esocial
