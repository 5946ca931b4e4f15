/*
 * Reads the answer of a batch consultation into records. ReadAnswer clears the old state, reads
 * the data of the batch as a whole, then goes through the events in document order, handing each
 * to readEvento for its result, receipt and totalizers. An unreadable value anywhere ends the
 * whole reading, and what was filled before it remains.
 */
#include "esocial/answers/ret_consulta_lote.h"

#include <array>

#include "esocial/answers/answer_fields.h"
#include "esocial/answers/answer_record_reading.h"

namespace esocial {

namespace {

void readRecepcao(const AnswerGroup& group, TRecepcao& recepcao) {
    constexpr std::array<std::string_view, 2> tpAmbCodes{"1", "2"};
    recepcao.tpAmb = answerCode<TAmbiente>(group.text("tpAmb"), tpAmbCodes);
    recepcao.dhRecepcao = group.dateTime("dhRecepcao");
    recepcao.versaoAppRecepcao = group.text("versaoAppRecepcao");
    recepcao.protocoloEnvioLote = group.text("protocoloEnvioLote");
}

void readProcessamento(const AnswerGroup& group, TProcessamento& processamento) {
    processamento.cdResposta = group.integer<int>("cdResposta");
    processamento.descResposta = group.text("descResposta");
    processamento.versaoAppProcessamento = group.text("versaoAppProcessamento");
    processamento.dhProcessamento = group.dateTime("dhProcessamento");
    readOcorrencias(group, processamento.ocorrencias);
}

void readRecibo(const AnswerGroup& group, TRecibo& recibo) {
    recibo.nrRecibo = group.text("nrRecibo");
    recibo.hash = group.text("hash");
    // The contract is copied as a tree of names and values, so its fields need no listing here.
    group.group("contrato").readValues(recibo.contrato);
}

// The service's own result document of the event: eSocial/retornoEvento inside the evento.
void readRetornoEvento(const AnswerGroup& evento, TRetEventosCollectionItem& item) {
    // Two lookups narrow the search to the result document, and if either finds nothing, the
    // records below read as empty.
    const AnswerGroup retorno = evento.group("eSocial").group("retornoEvento");
    readInscricao(retorno.group("ideEmpregador"), item.ideEmpregador);
    readRecepcao(retorno.group("recepcao"), item.recepcao);
    readProcessamento(retorno.group("processamento"), item.processamento);
    readRecibo(retorno.group("recibo"), item.recibo);
}

void readTotalizers(const AnswerGroup& evento, TtotCollection& totalizers) {
    for (const AnswerGroup& tot : evento.items("tot")) {
        TtotCollectionItem& item = totalizers.emplace_back();
        item.tipo = tot.attribute("tipo");
        item.documento = tot.wrappedDocument();
        // Not every type has a reader: the result can be empty, and the totalizer then keeps only
        // its type and document text.
        item.evento = totalizerReader(item.tipo);
        if (item.evento) item.evento->SetTextoXML(item.documento);
    }
}

void readEvento(const AnswerGroup& evento, TRetEventosCollectionItem& item) {
    item.Id = evento.attribute("Id");
    // Checked before converting because answerTruth rejects empty text; without the attribute,
    // evtDupl keeps its initial value.
    if (const std::string duplicate = evento.attribute("evtDupl"); !duplicate.empty()) {
        item.evtDupl = answerTruth(duplicate);
    }
    readRetornoEvento(evento, item);
    readTotalizers(evento, item.tot);
}

}  // namespace

bool TRetConsultaLote::ReadAnswer() {
    ideEmpregador = {};
    ideTransmissor = {};
    status = {};
    dadosRecepcaoLote = {};
    dadosProcessamentoLote = {};
    retornoEventos.clear();
    return readRoot(rootElement, [this](const AnswerGroup& answer) {
        readBatchParties(answer, ideEmpregador, ideTransmissor);
        // Held in a variable because the estimate below comes from the same group, and readStatus
        // does not read it.
        const AnswerGroup statusGroup = answer.group("status");
        readStatus(statusGroup, status);
        status.tempoEstimadoConclusao = statusGroup.integer<int>("tempoEstimadoConclusao");
        readDadosRecepcaoLote(answer.group("dadosRecepcaoLote"), dadosRecepcaoLote);
        dadosProcessamentoLote.versaoAplicativoProcessamentoLote =
            answer.group("dadosProcessamentoLote").text("versaoAplicativoProcessamentoLote");
        for (const AnswerGroup& evento : answer.group("retornoEventos").items("evento")) {
            // The record joins the list before it is filled, so after a failure the last event may
            // be only partly read.
            readEvento(evento, retornoEventos.emplace_back());
        }
    });
}

}  // namespace esocial
