#pragma once

#include <string>
#include <string_view>

#include "esocial/model/date_time.h"
#include "esocial/model/event_kinds.h"
#include "esocial/layout/gerador.h"

namespace esocial {

// The batch consultation request of a protocol number; neither signed nor validated.
std::string consultaLoteRequest(std::string_view protocolo);

// The three identifier queries, in the order of their kind numbers.
enum class TTipoConsultaIdent { tciEmpregador, tciTabela, tciTrabalhador };

// The inputs of an identifier query; each kind reads its own.
struct TConsultaIdentEventosPedido {
    TTipoConsultaIdent tipo = TTipoConsultaIdent::tciEmpregador;
    std::string nrInsc;  // the employer: CNPJ root, CNPJ or CPF (queryEmployer)
    TTipoEvento tipoEvento = TTipoEvento::teS1000;  // employer and table queries
    Date perApur;                                   // employer query: year and month
    std::string chEvt;                              // table query
    DateTime dtIni;                                 // table and worker queries
    DateTime dtFim;
    std::string cpfTrab;  // worker query
};

// "Empregador", "Tabela", "Trabalhador": ends the operation, wrapper and result names.
std::string_view consultaIdentSufixo(TTipoConsultaIdent tipo);
// The XSD file of the query's request.
std::string consultaIdentSchema(TTipoConsultaIdent tipo);
// The unsigned request, written through the element rule with the given options. Throws
// EeSocialException for an inscription number of no known size.
std::string consultaIdentRequest(const TConsultaIdentEventosPedido& pedido, TGeradorOpcoes opcoes);

// The inputs of a download: by identifier when there is one, otherwise by receipt number.
struct TDownloadEventosPedido {
    std::string nrInsc;  // the employer: CNPJ root, CNPJ or CPF (queryEmployer)
    std::string id;
    std::string nrRecibo;

    bool porId() const { return !id.empty(); }
};

// "PorId" or "PorNrRecibo".
std::string_view downloadSufixo(const TDownloadEventosPedido& pedido);
std::string downloadSchema(const TDownloadEventosPedido& pedido);
// The unsigned request, written through the element rule with the given options. Throws
// EeSocialException for an inscription number of no known size.
std::string downloadRequest(const TDownloadEventosPedido& pedido, TGeradorOpcoes opcoes);

}  // namespace esocial
