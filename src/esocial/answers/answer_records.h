#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "esocial/model/common_groups.h"
#include "esocial/model/date_time.h"

namespace esocial {

// The records every eSocial answer shares. What an answer does not carry reads as 0, empty text
// or an empty list.

struct TIdeTransmissor : TInscricao {};

struct TOcorrenciasCollectionItem {
    int codigo = 0;
    std::string descricao;
    std::uint8_t tipo = 0;  // 1 error, 2 warning
    std::string localizacao;
};

using TOcorrenciasCollection = std::vector<TOcorrenciasCollectionItem>;

struct TStatus {
    int cdResposta = 0;
    std::string descResposta;
    int tempoEstimadoConclusao = 0;  // seconds; batch consultation only
    TOcorrenciasCollection ocorrencias;
};

struct TDadosRecepcaoLote {
    DateTime dhRecepcao;
    std::string versaoAplicativoRecepcao;
    std::string protocoloEnvio;
};

}  // namespace esocial
