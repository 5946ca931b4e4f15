#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "esocial/model/common_groups.h"
#include "esocial/model/value_tree.h"
#include "esocial/model/versions.h"

namespace esocial {

// The totalizers eSocial computes from the events it accepts and returns beside their results.
enum class TTipoTotalizador {
    teS5001,
    teS5002,
    teS5003,
    teS5011,
    teS5012,
    teS5013,
    teS5501,
    teS5503
};

// ideEvento of a totalizer; each type carries some of these fields only.
struct TIdeEventoTotalizador {
    std::string nrRecArqBase;
    TpIndApuracao indApuracao = TpIndApuracao::iapuMensal;
    std::string perApur;
};

// The worker a totalizer is about.
struct TIdeTrabalhadorTotalizador {
    std::string cpfTrab;
    std::string cpfBenef;
    std::string nisTrab;
};

// infoCS, infoIRRF and infoFGTS: the employer totalizers' link to the event they come from.
struct TInfoTotalizador {
    std::string nrRecArqBase;
    int indExistInfo = 0;
};

// The labour lawsuit of the S-5501 and S-5503 totalizers.
struct TIdeProcTotalizador {
    std::string origem;
    std::string nrProcTrab;
    std::string perApur;
};

// What every totalizer record holds: its Id, the layout version of its namespace (S-5501 names
// none), its head groups, and its whole content as the document has it, as values.
struct TEvtTotalizador {
    std::string Id;
    std::optional<TVersaoeSocial> versao;
    TIdeEventoTotalizador ideEvento;
    TIdeEmpregador ideEmpregador;
    ValueGroup conteudo;
};

struct TEvtBasesTrab : TEvtTotalizador {
    TIdeTrabalhadorTotalizador ideTrabalhador;
};
struct TEvtIrrfBenef : TEvtTotalizador {
    TIdeTrabalhadorTotalizador ideTrabalhador;
};
struct TEvtBasesFGTS : TEvtTotalizador {
    TIdeTrabalhadorTotalizador ideTrabalhador;
};
struct TEvtCS : TEvtTotalizador {
    TInfoTotalizador infoCS;
};
struct TEvtIrrf : TEvtTotalizador {
    TInfoTotalizador infoIRRF;
};
struct TEvtFGTS : TEvtTotalizador {
    TInfoTotalizador infoFGTS;
};
struct TEvtTribProcTrab : TEvtTotalizador {
    TIdeProcTotalizador ideProc;
};
struct TevtFGTSProcTrab : TEvtTotalizador {
    TIdeProcTotalizador ideProc;
    TIdeTrabalhadorTotalizador ideTrabalhador;
};

// A totalizer reader: its document and the record read from it.
class IEventoeSocial {
  public:
    virtual ~IEventoeSocial() = default;

    virtual const std::string& TextoXML() const = 0;
    // Stores a document that differs from the current one and reads it into the record.
    virtual void SetTextoXML(std::string documento) = 0;
    virtual TTipoTotalizador kind() const = 0;

    // The part of the record all totalizers share.
    virtual const TEvtTotalizador& evento() const = 0;
    // The receipt of the event the totalizer was computed from, from the group of its type.
    virtual const std::string& nrRecArqBase() const = 0;
    // Whether the last document was read without error; a failure leaves the record partly
    // filled and concerns this totalizer only.
    virtual bool lido() const = 0;
};

// The reader of one totalizer type; Record is the type's event record.
template <typename Record>
class TTotalizador final : public IEventoeSocial {
  public:
    const std::string& TextoXML() const override { return documento_; }
    void SetTextoXML(std::string documento) override;
    TTipoTotalizador kind() const override;
    const TEvtTotalizador& evento() const override { return record_; }
    const std::string& nrRecArqBase() const override;
    bool lido() const override { return lido_; }

    const Record& record() const { return record_; }

  private:
    std::string documento_;
    Record record_;
    bool lido_ = false;
};

extern template class TTotalizador<TEvtBasesTrab>;
extern template class TTotalizador<TEvtIrrfBenef>;
extern template class TTotalizador<TEvtBasesFGTS>;
extern template class TTotalizador<TEvtCS>;
extern template class TTotalizador<TEvtIrrf>;
extern template class TTotalizador<TEvtFGTS>;
extern template class TTotalizador<TEvtTribProcTrab>;
extern template class TTotalizador<TevtFGTSProcTrab>;

using TS5001 = TTotalizador<TEvtBasesTrab>;
using TS5002 = TTotalizador<TEvtIrrfBenef>;
using TS5003 = TTotalizador<TEvtBasesFGTS>;
using TS5011 = TTotalizador<TEvtCS>;
using TS5012 = TTotalizador<TEvtIrrf>;
using TS5013 = TTotalizador<TEvtFGTS>;
using TS5501 = TTotalizador<TEvtTribProcTrab>;
using TS5503 = TTotalizador<TevtFGTSProcTrab>;

// A reader for the type of a tot element ("S5001"), or null for a type without one.
std::unique_ptr<IEventoeSocial> totalizerReader(std::string_view tipo);

// The type text of a kind, as tot elements write it ("S5001").
std::string_view totalizerType(TTipoTotalizador kind);

}  // namespace esocial
