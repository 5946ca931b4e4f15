#pragma once

#include <string>

#include "esocial/model/event_kinds.h"
#include "esocial/model/value_tree.h"

namespace esocial {

// The application that issued an event; written "1", "2", "3", "4", "8", "9", "22".
enum class TpProcEmi { peAplicEmpregador, peAplicGovPF, peAplicGovPJ, peAplicGovEmpregDom,
                       peAplicGovEsocial, peAplicGovCondInf, peAplicGovMEI };

// First submission ("1") or rectification ("2").
enum class TpIndRetif { ireOriginal, ireRetificacao };

// Monthly ("1") or yearly ("2") calculation period.
enum class TpIndApuracao { iapuMensal, iapuAnual };

// Inscription kinds, written "1" to "6": CNPJ, CPF, CAEPF, CNO, CGC, CEI.
enum class TpTpInsc { tiCNPJ, tiCPF, tiCAEPF, tiCNO, tiCGC, tiCEI };

// The operation of a table event: the group its data is written in.
enum class TModoLancamento { mlInclusao, mlAlteracao, mlExclusao };

std::string procEmiCode(TpProcEmi value);
std::string indRetifCode(TpIndRetif value);
std::string indApuracaoCode(TpIndApuracao value);
std::string tpInscCode(TpTpInsc value);
std::string modoLancamentoGroup(TModoLancamento value);  // "inclusao", "alteracao", "exclusao"

// The plain ideEvento of table events.
struct TIdeEvento {
    TpProcEmi procEmi = TpProcEmi::peAplicEmpregador;
    std::string verProc;
};

// ideEvento with rectification, of non-periodic events.
struct TIdeEvento2 : TIdeEvento {
    TpIndRetif indRetif = TpIndRetif::ireOriginal;
    std::string nrRecibo;  // the receipt of the event being rectified
    std::string indGuia;
};

// ideEvento of periodic events.
struct TIdeEvento3 : TIdeEvento2 {
    TpIndApuracao indApuracao = TpIndApuracao::iapuMensal;
    std::string perApur;  // "yyyy-mm", or "yyyy" for yearly periods
};

// ideEvento of the period events without rectification (S-1295, S-1298, S-1299).
struct TIdeEvento4 : TIdeEvento {
    TpIndApuracao indApuracao = TpIndApuracao::iapuMensal;
    std::string perApur;
    std::string indGuia;
};

struct TInscricao {
    TpTpInsc tpInsc = TpTpInsc::tiCNPJ;
    std::string nrInsc;
};

struct TIdeEmpregador : TInscricao {};

struct TIdeVinculo {
    std::string cpfTrab;
    std::string nisTrab;
    std::string matricula;
    int codCateg = 0;
};

struct TIdeTrabalhador {
    std::string cpfTrab;
};

struct TIdePeriodo {
    std::string iniValid;  // "yyyy-mm"
    std::string fimValid;
};

// The identification groups written into an event's content. ideVinculo leaves out nisTrab in
// S-2231, codCateg in S-2206, S-2231 and S-2299, and in S-2206 the matricula of categories
// without an employment contract.
void setIdeVinculo(ValueGroup& ideVinculo, const TIdeVinculo& values, TTipoEvento kind);
void setIdeTrabalhador(ValueGroup& ideTrabalhador, const TIdeTrabalhador& values);
void setIdePeriodo(ValueGroup& period, const TIdePeriodo& values);

}  // namespace esocial
