/*
 * Holds the table of event kinds and answers lookups on it in both directions: from a kind to its
 * row or code, and from a document's root element and layout version back to the kind. eventInfo
 * and kindOfRootElement scan the same table, while eventCode also names the kinds that have no
 * row, such as queries and answers. Recognition depends on the version as well as the name, so one
 * element can be known in one version and unidentified in another.
 */
#include "esocial/model/event_kinds.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace esocial {

// The older element name doubles as the schema base in the versions where the legacy range
// applies; in other versions, and for rows without a legacy range, schemaBase is used. For S-1207
// this gives "evtCdBenPrRP" in ve02_05_00 and "evtBenPrRP" in the S-1.x versions. The optional is
// tested first, since a row without a legacy range has nothing to ask.
std::string_view EventKindInfo::schemaBaseFor(TVersaoeSocial version) const {
    return legacyRecognised && legacyRecognised->contains(version) ? legacyRootElement
                                                                     : schemaBase;
}

// The table is built on the first call and lives until the program ends, so references to it and
// to its rows can be kept. Initialisation of a local static is thread-safe, and the rows are const
// afterwards, so concurrent lookups need no lock.
const std::vector<EventKindInfo>& eventTable() {
    using T = TTipoEvento;
    using G = EventGroup;
    using V = TVersaoeSocial;
    // Each row carries the range of versions in which its root element is recognised; a range with
    // two equal ends names a single version, as for the kinds limited to ve02_05_00. S-1220 has no
    // range, so kindOfRootElement does not return it, though eventInfo still finds it by kind.
    // S-1207 alone has a second name and range. The name columns are separate strings that may
    // differ in letter case, as "evtToxic" and "EvtToxic" do in S-2221; name comparison is exact,
    // so do not unify them. Rows are grouped by event group, not sorted by code: S-1200 follows
    // S-3500.
    static const std::vector<EventKindInfo> table{
        {T::teS1000, "S-1000", "TevtInfoEmpregador", "evtInfoEmpregador", G::Iniciais, "S1000", "evtInfoEmpregador", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1005, "S-1005", "TEvtTabEstab", "evtTabEstab", G::Iniciais, "S1005", "evtTabEstab", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1010, "S-1010", "TEvtTabRubrica", "evtTabRubrica", G::Tabelas, "S1010", "evtTabRubrica", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1020, "S-1020", "TevtTabLotacao", "evtTabLotacao", G::Tabelas, "S1020", "evtTabLotacao", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1030, "S-1030", "TEvtTabCargo", "evtTabCargo", G::Tabelas, "S1030", "evtTabCargo", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1035, "S-1035", "TEvtTabCarreira", "evtTabCarreira", G::Tabelas, "S1035", "evtTabCarreira", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1040, "S-1040", "TEvtTabFuncao", "evtTabFuncao", G::Tabelas, "S1040", "evtTabFuncao", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1050, "S-1050", "TEvtTabHorTur", "evtTabHorTur", G::Tabelas, "S1050", "evtTabHorTur", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1060, "S-1060", "TEvtTabAmbiente", "evtTabAmbiente", G::Tabelas, "S1060", "evtTabAmbiente", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1070, "S-1070", "TEvtTabProcesso", "evtTabProcesso", G::Tabelas, "S1070", "evtTabProcesso", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1080, "S-1080", "TEvtTabOperPort", "evtTabOperPort", G::Tabelas, "S1080", "evtTabOperPort", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS2190, "S-2190", "TEvtAdmPrelim", "evtAdmPrelim", G::NaoPeriodicos, "S2190", "evtAdmPrelim", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2200, "S-2200", "TEvtAdmissao", "evtAdmissao", G::NaoPeriodicos, "S2200", "evtAdmissao", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2205, "S-2205", "TEvtAltCadastral", "evtAltCadastral", G::NaoPeriodicos, "S2205", "evtAltCadastral", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2206, "S-2206", "TEvtAltContratual", "evtAltContratual", G::NaoPeriodicos, "S2206", "evtAltContratual", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2210, "S-2210", "TEvtCAT", "evtCAT", G::NaoPeriodicos, "S2210", "evtCAT", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2220, "S-2220", "TevtMonit", "evtMonit", G::NaoPeriodicos, "S2220", "evtMonit", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2221, "S-2221", "TEvtToxic", "evtToxic", G::NaoPeriodicos, "S2221", "EvtToxic", RecognitionRange{V::veS01_02_00, V::veS01_03_00}},
        {T::teS2230, "S-2230", "TEvtAfastTemp", "evtAfastTemp", G::NaoPeriodicos, "S2230", "evtAfastTemp", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2231, "S-2231", "TEvtCessao", "evtCessao", G::NaoPeriodicos, "S2231", "evtCessao", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2240, "S-2240", "TEvtExpRisco", "evtExpRisco", G::NaoPeriodicos, "S2240", "evtExpRisco", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2245, "S-2245", "TEvtTreiCap", "evtTreiCap", G::NaoPeriodicos, "S2245", "EvtTreiCap", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS2250, "S-2250", "TEvtAvPrevio", "evtAvPrevio", G::NaoPeriodicos, "S2250", "evtAvPrevio", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS2260, "S-2260", "TEvtConvInterm", "evtConvInterm", G::NaoPeriodicos, "S2260", "evtConvInterm", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS2298, "S-2298", "TEvtReintegr", "evtReintegr", G::NaoPeriodicos, "S2298", "evtReintegr", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2299, "S-2299", "TEvtDeslig", "evtDeslig", G::NaoPeriodicos, "S2299", "evtDeslig", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2300, "S-2300", "TEvtTSVInicio", "evtTSVInicio", G::NaoPeriodicos, "S2300", "evtTSVInicio", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2306, "S-2306", "TEvtTSVAltContr", "evtTSVAltContr", G::NaoPeriodicos, "S2306", "evtTSVAltContr", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2399, "S-2399", "TEvtTSVTermino", "evtTSVTermino", G::NaoPeriodicos, "S2399", "evtTSVTermino", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2400, "S-2400", "TEvtCdBenefIn", "evtCdBenefIn", G::NaoPeriodicos, "S2400", "evtCdBenefIn", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2405, "S-2405", "TEvtCdBenefAlt", "evtCdBenefAlt", G::NaoPeriodicos, "S2405", "evtCdBenefAlt", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2410, "S-2410", "TEvtCdBenIn", "evtCdBenIn", G::NaoPeriodicos, "S2410", "evtCdBenIn", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2416, "S-2416", "TEvtCdBenAlt", "evtCdBenAlt", G::NaoPeriodicos, "S2416", "evtCdBenAlt", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2418, "S-2418", "TEvtReativBen", "evtReativBen", G::NaoPeriodicos, "S2418", "evtReativBen", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2420, "S-2420", "TEvtCdBenTerm", "evtCdBenTerm", G::NaoPeriodicos, "S2420", "evtCdBenTerm", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS2500, "S-2500", "TEvtProcTrab", "evtProcTrab", G::NaoPeriodicos, "S2500", "evtProcTrab", RecognitionRange{V::veS01_01_00, V::veS01_03_00}},
        {T::teS2501, "S-2501", "TEvtContProc", "evtContProc", G::NaoPeriodicos, "S2501", "evtContProc", RecognitionRange{V::veS01_01_00, V::veS01_03_00}},
        {T::teS2555, "S-2555", "TEvtConsolidContProc", "evtConsolidContProc", G::NaoPeriodicos, "S2555", "EvtConsolidContProc", RecognitionRange{V::veS01_03_00, V::veS01_03_00}},
        {T::teS3000, "S-3000", "TEvtExclusao", "evtExclusao", G::NaoPeriodicos, "S3000", "evtExclusao", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS3500, "S-3500", "TEvtExcProcTrab", "evtExcProcTrab", G::NaoPeriodicos, "S3500", "evtExcProcTrab", RecognitionRange{V::veS01_01_00, V::veS01_03_00}},
        {T::teS1200, "S-1200", "TEvtRemun", "evtRemun", G::Periodicos, "S1200", "evtRemun", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1202, "S-1202", "TEvtRmnRPPS", "evtRmnRPPS", G::Periodicos, "S1202", "evtRmnRPPS", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1207, "S-1207", "TEvtBenPrRP", "evtBenPrRP", G::Periodicos, "S1207", "evtBenPrRP", RecognitionRange{V::veS01_00_00, V::veS01_03_00}, "evtCdBenPrRP", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1210, "S-1210", "TEvtPgtos", "evtPgtos", G::Periodicos, "S1210", "evtPgtos", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1220, "S-1220", "TEvtInfoIR", "evtInfoIR", G::Periodicos, "S1220", "evtInfoIR", std::nullopt},
        {T::teS1250, "S-1250", "TEvtAqProd", "evtAqProd", G::Periodicos, "S1250", "evtAqProd", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1260, "S-1260", "TEvtComProd", "evtComProd", G::Periodicos, "S1260", "evtComProd", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1270, "S-1270", "TEvtContratAvNP", "evtContratAvNP", G::Periodicos, "S1270", "evtContratAvNP", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1280, "S-1280", "TEvtInfoComplPer", "evtInfoComplPer", G::Periodicos, "S1280", "evtInfoComplPer", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1295, "S-1295", "TEvtTotConting", "evtTotConting", G::Periodicos, "S1295", "evtTotConting", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
        {T::teS1298, "S-1298", "TEvtReabreEvPer", "evtReabreEvPer", G::Periodicos, "S1298", "evtReabreEvper", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1299, "S-1299", "TEvtFechaEvPer", "evtFechaEvPer", G::Periodicos, "S1299", "evtFechaEvPer", RecognitionRange{V::veS01_00_00, V::veS01_03_00}},
        {T::teS1300, "S-1300", "TEvtContrSindPatr", "evtContrSindPatr", G::Periodicos, "S1300", "evtContrSindPatr", RecognitionRange{V::ve02_05_00, V::ve02_05_00}},
    };
    return table;
}

// Only kinds with a row are accepted. kindOfRootElement can return teNaoIdentificado, which has
// none, so its result must be checked before it is passed here, or the lookup throws
// std::out_of_range.
const EventKindInfo& eventInfo(TTipoEvento kind) {
    const auto& table = eventTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const EventKindInfo& row) { return row.kind == kind; });
    if (found == table.end()) {
        // The message carries the number of the enumerator, because without a row there is no code
        // to show.
        throw std::out_of_range("not an event kind: " + std::to_string(static_cast<int>(kind)));
    }
    return *found;
}

std::string_view eventCode(TTipoEvento kind) {
    // These names must stay in the order of the enumerators from teConsultaIdentEventos on,
    // because they are found by distance from it. A new kind inserted among those enumerators
    // needs its name at the same place here, or the later ones shift.
    static constexpr std::array<std::string_view, 13> otherKinds{
        "ConsultaIdentEventos", "ConsultaLoteEventos", "DownloadEventos", "EnvioLoteEventos",
        "Erro", "RetornoEnvioLoteEventos", "RetornoEvento", "RetornoProcessamentoLote", "InsApo",
        "Adesao", "CadInicial", "ASO", "NaoIdentificado"};
    const auto first = static_cast<int>(TTipoEvento::teConsultaIdentEventos);
    const auto position = static_cast<int>(kind);
    // teConsultaIdentEventos is at distance 0 and gives the first name; a value past the last name
    // makes at() throw. Smaller values are looked up in the table, so event kinds with a row must
    // be declared before teConsultaIdentEventos.
    return position >= first ? otherKinds.at(position - first) : eventInfo(kind).code;
}

// The first matching row wins, and the name must match letter for letter. "evtRemun" gives teS1200
// in veS01_02_00 but stays unidentified in ve02_05_00, which its range does not cover.
TTipoEvento kindOfRootElement(std::string_view rootElement, TVersaoeSocial version) {
    for (const EventKindInfo& row : eventTable()) {
        // The presence of the range is checked before it is used, which also skips rows that have
        // none.
        if (row.rootElement == rootElement && row.recognised && row.recognised->contains(version)) {
            return row.kind;
        }
        // Here "evtCdBenPrRP" leads to teS1207 in ve02_05_00, so callers get the same kind for the
        // older and the newer name.
        if (row.legacyRecognised && row.legacyRootElement == rootElement &&
            row.legacyRecognised->contains(version)) {
            return row.kind;
        }
    }
    // An unknown name, or a known one outside its versions, is an ordinary result rather than an
    // exception; eventCode accepts this value too.
    return TTipoEvento::teNaoIdentificado;
}

}  // namespace esocial
