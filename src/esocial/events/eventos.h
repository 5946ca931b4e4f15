#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "esocial/events/event_classes.h"

namespace esocial {

class TeSocialComponent;

// The events of one kind, in the order they were added; the collection owns them.
class TeSocialCollectionBase {
public:
    virtual ~TeSocialCollectionBase() = default;
    virtual TTipoEvento kind() const = 0;
    virtual TeSocialEvento& addEvent() = 0;

    std::size_t Count() const { return events_.size(); }
    TeSocialEvento& event(std::size_t index) { return *events_.at(index); }
    void Clear() { events_.clear(); }
    // Drops the event added last, one whose document was refused.
    void removeLast() { events_.pop_back(); }
    // Drops an event of the collection; false when it holds no such event.
    bool remove(const TeSocialEvento& event);

protected:
    std::vector<std::unique_ptr<TeSocialEvento>> events_;
};

template <typename Event>
class TeSocialCollection final : public TeSocialCollectionBase {
public:
    explicit TeSocialCollection(TeSocialComponent& owner) : owner_(owner) {}

    TTipoEvento kind() const override { return Event::tipo; }

    // Creates an event of the collection's class, appends it and returns it.
    Event& Add() {
        events_.push_back(std::make_unique<Event>(owner_));
        return static_cast<Event&>(*events_.back());
    }
    TeSocialEvento& addEvent() override { return Add(); }

    Event& operator[](std::size_t index) { return static_cast<Event&>(event(index)); }

private:
    TeSocialComponent& owner_;
};

// One of the four groups of the container.
class TEventGroup {
public:
    explicit TEventGroup(TeSocialComponent& owner) : owner_(owner) {}
    virtual ~TEventGroup() = default;
    TEventGroup(const TEventGroup&) = delete;
    TEventGroup& operator=(const TEventGroup&) = delete;

    // The group's collections in container order.
    virtual std::vector<TeSocialCollectionBase*> collections() = 0;

    std::size_t Count();
    void Clear();

protected:
    TeSocialComponent& owner_;
};

class TIniciais : public TEventGroup {
public:
    explicit TIniciais(TeSocialComponent& owner) : TEventGroup(owner) {}

    TeSocialCollection<TevtInfoEmpregador> S1000{owner_};
    TeSocialCollection<TEvtTabEstab> S1005{owner_};

    std::vector<TeSocialCollectionBase*> collections() override { return {&S1000, &S1005}; }
};

class TTabelas : public TEventGroup {
public:
    explicit TTabelas(TeSocialComponent& owner) : TEventGroup(owner) {}

    TeSocialCollection<TEvtTabRubrica> S1010{owner_};
    TeSocialCollection<TevtTabLotacao> S1020{owner_};
    TeSocialCollection<TEvtTabCargo> S1030{owner_};
    TeSocialCollection<TEvtTabCarreira> S1035{owner_};
    TeSocialCollection<TEvtTabFuncao> S1040{owner_};
    TeSocialCollection<TEvtTabHorTur> S1050{owner_};
    TeSocialCollection<TEvtTabAmbiente> S1060{owner_};
    TeSocialCollection<TEvtTabProcesso> S1070{owner_};
    TeSocialCollection<TEvtTabOperPort> S1080{owner_};

    std::vector<TeSocialCollectionBase*> collections() override { return {&S1010, &S1020, &S1030, &S1035, &S1040, &S1050, &S1060, &S1070, &S1080}; }
};

class TNaoPeriodicos : public TEventGroup {
public:
    explicit TNaoPeriodicos(TeSocialComponent& owner) : TEventGroup(owner) {}

    TeSocialCollection<TEvtAdmPrelim> S2190{owner_};
    TeSocialCollection<TEvtAdmissao> S2200{owner_};
    TeSocialCollection<TEvtAltCadastral> S2205{owner_};
    TeSocialCollection<TEvtAltContratual> S2206{owner_};
    TeSocialCollection<TEvtCAT> S2210{owner_};
    TeSocialCollection<TevtMonit> S2220{owner_};
    TeSocialCollection<TEvtToxic> S2221{owner_};
    TeSocialCollection<TEvtAfastTemp> S2230{owner_};
    TeSocialCollection<TEvtCessao> S2231{owner_};
    TeSocialCollection<TEvtExpRisco> S2240{owner_};
    TeSocialCollection<TEvtTreiCap> S2245{owner_};
    TeSocialCollection<TEvtAvPrevio> S2250{owner_};
    TeSocialCollection<TEvtConvInterm> S2260{owner_};
    TeSocialCollection<TEvtReintegr> S2298{owner_};
    TeSocialCollection<TEvtDeslig> S2299{owner_};
    TeSocialCollection<TEvtTSVInicio> S2300{owner_};
    TeSocialCollection<TEvtTSVAltContr> S2306{owner_};
    TeSocialCollection<TEvtTSVTermino> S2399{owner_};
    TeSocialCollection<TEvtCdBenefIn> S2400{owner_};
    TeSocialCollection<TEvtCdBenefAlt> S2405{owner_};
    TeSocialCollection<TEvtCdBenIn> S2410{owner_};
    TeSocialCollection<TEvtCdBenAlt> S2416{owner_};
    TeSocialCollection<TEvtReativBen> S2418{owner_};
    TeSocialCollection<TEvtCdBenTerm> S2420{owner_};
    TeSocialCollection<TEvtProcTrab> S2500{owner_};
    TeSocialCollection<TEvtContProc> S2501{owner_};
    TeSocialCollection<TEvtConsolidContProc> S2555{owner_};
    TeSocialCollection<TEvtExclusao> S3000{owner_};
    TeSocialCollection<TEvtExcProcTrab> S3500{owner_};

    std::vector<TeSocialCollectionBase*> collections() override { return {&S2190, &S2200, &S2205, &S2206, &S2210, &S2220, &S2221, &S2230, &S2231, &S2240, &S2245, &S2250, &S2260, &S2298, &S2299, &S2300, &S2306, &S2399, &S2400, &S2405, &S2410, &S2416, &S2418, &S2420, &S2500, &S2501, &S2555, &S3000, &S3500}; }
};

class TPeriodicos : public TEventGroup {
public:
    explicit TPeriodicos(TeSocialComponent& owner) : TEventGroup(owner) {}

    TeSocialCollection<TEvtRemun> S1200{owner_};
    TeSocialCollection<TEvtRmnRPPS> S1202{owner_};
    TeSocialCollection<TEvtBenPrRP> S1207{owner_};
    TeSocialCollection<TEvtPgtos> S1210{owner_};
    TeSocialCollection<TEvtInfoIR> S1220{owner_};
    TeSocialCollection<TEvtAqProd> S1250{owner_};
    TeSocialCollection<TEvtComProd> S1260{owner_};
    TeSocialCollection<TEvtContratAvNP> S1270{owner_};
    TeSocialCollection<TEvtInfoComplPer> S1280{owner_};
    TeSocialCollection<TEvtTotConting> S1295{owner_};
    TeSocialCollection<TEvtReabreEvPer> S1298{owner_};
    TeSocialCollection<TEvtFechaEvPer> S1299{owner_};
    TeSocialCollection<TEvtContrSindPatr> S1300{owner_};

    std::vector<TeSocialCollectionBase*> collections() override { return {&S1200, &S1202, &S1207, &S1210, &S1220, &S1250, &S1260, &S1270, &S1280, &S1295, &S1298, &S1299, &S1300}; }
};
// A file written by the last save.
struct TGeradosCollectionItem {
    TTipoEvento tipoEvento;
    std::string nomeArquivo;  // without extension
    std::string xml;
    std::string idEvento;  // the event's idName
};

// The event container of the component: four groups of collections, one per event kind.
class TEventos {
public:
    explicit TEventos(TeSocialComponent& owner);

    TIniciais Iniciais;
    TTabelas Tabelas;
    TNaoPeriodicos NaoPeriodicos;
    TPeriodicos Periodicos;
    std::vector<TGeradosCollectionItem> Gerados;

    std::size_t Count();
    void Clear();

    // The groups, then every event, in container order.
    std::vector<TEventGroup*> groups();
    std::vector<TeSocialEvento*> events();
    TeSocialCollectionBase& collectionOf(TTipoEvento kind);
    // Drops an event of the container, one left out of the batch.
    void remove(const TeSocialEvento& event);

    // Each stops at the first failing event, which raises its error; nothing is rolled back.
    void GenerateAll();
    void SignAll();
    void ValidateAll();
    void PrepareAll();
    void SaveAll();

    // Adds the events of a text: one document, concatenated documents or a sent batch.
    // Documents of unrecognised kinds are skipped. True when the container holds any event.
    bool LoadFromText(const std::string& text);
    bool LoadFromFile(const std::string& fileName);

private:
    TeSocialComponent& owner_;
};

}  // namespace esocial
