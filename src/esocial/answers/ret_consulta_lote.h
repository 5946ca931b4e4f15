#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_records.h"
#include "esocial/model/configuracoes.h"
#include "esocial/answers/totalizers.h"
#include "esocial/model/value_tree.h"

namespace esocial {

struct TdadosProcLote {
    std::string versaoAplicativoProcessamentoLote;
};

struct TRecepcao {
    TAmbiente tpAmb = TAmbiente::taProducao;
    DateTime dhRecepcao;
    std::string versaoAppRecepcao;
    std::string protocoloEnvioLote;
};

struct TProcessamento {
    int cdResposta = 0;  // 201 or 202: the event was accepted
    std::string descResposta;
    std::string versaoAppProcessamento;
    DateTime dhProcessamento;
    TOcorrenciasCollection ocorrencias;
};

struct TRecibo {
    std::string nrRecibo;
    std::string hash;
    // The contract the service returns for contract events, as the receipt holds it.
    ValueGroup contrato;
};

// A totalizer returned beside an event's result: its type as the answer writes it ("S5001"),
// its document, and a reader of the document for the types that have one.
struct TtotCollectionItem {
    std::string tipo;
    std::string documento;
    std::unique_ptr<IEventoeSocial> evento;  // null for a type without a reader
};

using TtotCollection = std::vector<TtotCollectionItem>;

// The result of one event of the batch.
struct TRetEventosCollectionItem {
    std::string Id;
    bool evtDupl = false;  // the event had already been received: the receipt is the first one
    TIdeEmpregador ideEmpregador;
    TRecepcao recepcao;
    TProcessamento processamento;
    TRecibo recibo;
    TtotCollection tot;
};

using TRetEventosCollection = std::vector<TRetEventosCollectionItem>;

// The answer of the batch consultation (retornoProcessamentoLoteEventos): the batch status
// and, once the batch was processed, each event's result with its receipt and totalizers.
class TRetConsultaLote : public AnswerReader {
  public:
    static constexpr std::string_view rootElement = "retornoProcessamentoLoteEventos";

    explicit TRetConsultaLote(std::string retorno) : AnswerReader(std::move(retorno)) {}

    // Fills the records; false when the text holds no batch-processing answer or a value that
    // cannot be read, the records keeping what was read up to there. A totalizer that cannot be
    // read fails alone (see IEventoeSocial::lido).
    bool ReadAnswer();

    TIdeEmpregador ideEmpregador;
    TIdeTransmissor ideTransmissor;
    TStatus status;
    TDadosRecepcaoLote dadosRecepcaoLote;
    TdadosProcLote dadosProcessamentoLote;
    TRetEventosCollection retornoEventos;
};

}  // namespace esocial
