/*
 * Fills the records shared by several answers from their groups. Callers pass the group that
 * directly holds the fields, and a conversion error passes through to whoever started the reading.
 * Scalars are overwritten, but occurrences are appended, so a reused record must be reset first.
 */
#include "esocial/answers/answer_record_reading.h"

#include <array>

#include "esocial/answers/answer_fields.h"

namespace esocial {

void readInscricao(const AnswerGroup& group, TInscricao& inscricao) {
    constexpr std::array<std::string_view, 6> codes{"1", "2", "3", "4", "5", "6"};
    // The position in the list selects the enumerator: "2" is at position 1 and gives the second
    // one. Empty or unlisted text gives the first.
    inscricao.tpInsc = answerCode<TpTpInsc>(group.text("tpInsc"), codes);
    inscricao.nrInsc = group.text("nrInsc");
}

void readOcorrencias(const AnswerGroup& holder, TOcorrenciasCollection& ocorrencias) {
    for (const AnswerGroup& ocorrencia : holder.group("ocorrencias").items("ocorrencia")) {
        TOcorrenciasCollectionItem& item = ocorrencias.emplace_back();
        item.codigo = ocorrencia.integer<int>("codigo");
        item.descricao = ocorrencia.text("descricao");
        // Read as a number in the range 0 to 255; "300" stops the reading with an error.
        item.tipo = ocorrencia.integer<std::uint8_t>("tipo");
        item.localizacao = ocorrencia.text("localizacao");
    }
}

void readStatusCode(const AnswerGroup& group, TStatus& status) {
    status.cdResposta = group.integer<int>("cdResposta");
    status.descResposta = group.text("descResposta");
}

void readStatus(const AnswerGroup& group, TStatus& status) {
    // Leaves tempoEstimadoConclusao untouched; an answer that carries it must read it separately.
    readStatusCode(group, status);
    readOcorrencias(group, status.ocorrencias);
}

void readDadosRecepcaoLote(const AnswerGroup& group, TDadosRecepcaoLote& dados) {
    dados.dhRecepcao = group.dateTime("dhRecepcao");
    dados.versaoAplicativoRecepcao = group.text("versaoAplicativoRecepcao");
    dados.protocoloEnvio = group.text("protocoloEnvio");
}

void readBatchParties(const AnswerGroup& answer, TIdeEmpregador& ideEmpregador,
                      TIdeTransmissor& ideTransmissor) {
    readInscricao(answer.group("ideEmpregador"), ideEmpregador);
    readInscricao(answer.group("ideTransmissor"), ideTransmissor);
}

}  // namespace esocial
