#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "esocial/model/versions.h"

namespace esocial {

// Every event the model knows, then the kinds of the other documents exchanged with eSocial.
enum class TTipoEvento {
    teS1000, teS1005,
    teS1010, teS1020, teS1030, teS1035, teS1040, teS1050, teS1060, teS1070, teS1080,
    teS2190, teS2200, teS2205, teS2206, teS2210, teS2220, teS2221, teS2230, teS2231, teS2240,
    teS2245, teS2250, teS2260, teS2298, teS2299, teS2300, teS2306, teS2399, teS2400, teS2405,
    teS2410, teS2416, teS2418, teS2420, teS2500, teS2501, teS2555, teS3000, teS3500,
    teS1200, teS1202, teS1207, teS1210, teS1220, teS1250, teS1260, teS1270, teS1280, teS1295,
    teS1298, teS1299, teS1300,
    teConsultaIdentEventos, teConsultaLoteEventos, teDownloadEventos, teEnvioLoteEventos,
    teErro, teRetornoEnvioLoteEventos, teRetornoEvento, teRetornoProcessamentoLote, teInsApo,
    teAdesao, teCadInicial, teASO, teNaoIdentificado,
};

// The four groups of the event container, in container order.
enum class EventGroup { Iniciais, Tabelas, NaoPeriodicos, Periodicos };

// The layout versions in which a loaded document with a root element is recognised.
struct RecognitionRange {
    TVersaoeSocial from;
    TVersaoeSocial to;
    bool contains(TVersaoeSocial version) const {
        return ordinal(from) <= ordinal(version) && ordinal(version) <= ordinal(to);
    }
};

struct EventKindInfo {
    TTipoEvento kind;
    std::string_view code;         // "S-2200"
    std::string_view className;    // "TEvtAdmissao"
    std::string_view rootElement;  // "evtAdmissao"
    EventGroup group;
    std::string_view collection;   // "S2200"
    std::string_view schemaBase;   // "evtAdmissao"
    std::optional<RecognitionRange> recognised;
    // S-1207 was published as evtCdBenPrRP under 2.5.
    std::string_view legacyRootElement = {};
    std::optional<RecognitionRange> legacyRecognised = {};

    // The schema base of the event under a layout version.
    std::string_view schemaBaseFor(TVersaoeSocial version) const;
};

// The 53 events, in container order: the order every container-wide operation visits them.
const std::vector<EventKindInfo>& eventTable();

// The row of an event kind; throws std::out_of_range for a kind that is not an event.
const EventKindInfo& eventInfo(TTipoEvento kind);

// The code text of a kind: "S-2200" for events, the enumerator's name without "te" otherwise.
std::string_view eventCode(TTipoEvento kind);

// The kind of a loaded document's root element under a layout version, or teNaoIdentificado.
TTipoEvento kindOfRootElement(std::string_view rootElement, TVersaoeSocial version);

}  // namespace esocial
