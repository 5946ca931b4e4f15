#pragma once

#include "esocial/events/esocial_evento.h"

namespace esocial {

// The event classes, each bound to its kind and its ideEvento variant. Table events carry their
// operation kind; non-periodic events identify a rectification; periodic events their period.
using TevtInfoEmpregador = TEventoDoTipo<TTipoEvento::teS1000, TEventoTabela>;
using TEvtTabEstab = TEventoDoTipo<TTipoEvento::teS1005, TEventoTabela>;
using TEvtTabRubrica = TEventoDoTipo<TTipoEvento::teS1010, TEventoTabela>;
using TevtTabLotacao = TEventoDoTipo<TTipoEvento::teS1020, TEventoTabela>;
using TEvtTabCargo = TEventoDoTipo<TTipoEvento::teS1030, TEventoTabela>;
using TEvtTabCarreira = TEventoDoTipo<TTipoEvento::teS1035, TEventoTabela>;
using TEvtTabFuncao = TEventoDoTipo<TTipoEvento::teS1040, TEventoTabela>;
using TEvtTabHorTur = TEventoDoTipo<TTipoEvento::teS1050, TEventoTabela>;
using TEvtTabAmbiente = TEventoDoTipo<TTipoEvento::teS1060, TEventoTabela>;
using TEvtTabProcesso = TEventoDoTipo<TTipoEvento::teS1070, TEventoTabela>;
using TEvtTabOperPort = TEventoDoTipo<TTipoEvento::teS1080, TEventoTabela>;
using TEvtAdmPrelim = TEventoDoTipo<TTipoEvento::teS2190, TEventoCom<TIdeEvento2>>;
using TEvtAdmissao = TEventoDoTipo<TTipoEvento::teS2200, TEventoCom<TIdeEvento2>>;
using TEvtAltCadastral = TEventoDoTipo<TTipoEvento::teS2205, TEventoCom<TIdeEvento2>>;
using TEvtAltContratual = TEventoDoTipo<TTipoEvento::teS2206, TEventoCom<TIdeEvento2>>;
using TEvtCAT = TEventoDoTipo<TTipoEvento::teS2210, TEventoCom<TIdeEvento2>>;
using TevtMonit = TEventoDoTipo<TTipoEvento::teS2220, TEventoCom<TIdeEvento2>>;
using TEvtToxic = TEventoDoTipo<TTipoEvento::teS2221, TEventoCom<TIdeEvento2>>;
using TEvtAfastTemp = TEventoDoTipo<TTipoEvento::teS2230, TEventoCom<TIdeEvento2>>;
using TEvtCessao = TEventoDoTipo<TTipoEvento::teS2231, TEventoCom<TIdeEvento2>>;
using TEvtExpRisco = TEventoDoTipo<TTipoEvento::teS2240, TEventoCom<TIdeEvento2>>;
using TEvtTreiCap = TEventoDoTipo<TTipoEvento::teS2245, TEventoCom<TIdeEvento2>>;
using TEvtAvPrevio = TEventoDoTipo<TTipoEvento::teS2250, TEventoCom<TIdeEvento2>>;
using TEvtConvInterm = TEventoDoTipo<TTipoEvento::teS2260, TEventoCom<TIdeEvento2>>;
using TEvtReintegr = TEventoDoTipo<TTipoEvento::teS2298, TEventoCom<TIdeEvento2>>;
using TEvtDeslig = TEventoDoTipo<TTipoEvento::teS2299, TEventoCom<TIdeEvento2>>;
using TEvtTSVInicio = TEventoDoTipo<TTipoEvento::teS2300, TEventoCom<TIdeEvento2>>;
using TEvtTSVAltContr = TEventoDoTipo<TTipoEvento::teS2306, TEventoCom<TIdeEvento2>>;
using TEvtTSVTermino = TEventoDoTipo<TTipoEvento::teS2399, TEventoCom<TIdeEvento2>>;
using TEvtCdBenefIn = TEventoDoTipo<TTipoEvento::teS2400, TEventoCom<TIdeEvento2>>;
using TEvtCdBenefAlt = TEventoDoTipo<TTipoEvento::teS2405, TEventoCom<TIdeEvento2>>;
using TEvtCdBenIn = TEventoDoTipo<TTipoEvento::teS2410, TEventoCom<TIdeEvento2>>;
using TEvtCdBenAlt = TEventoDoTipo<TTipoEvento::teS2416, TEventoCom<TIdeEvento2>>;
using TEvtReativBen = TEventoDoTipo<TTipoEvento::teS2418, TEventoCom<TIdeEvento2>>;
using TEvtCdBenTerm = TEventoDoTipo<TTipoEvento::teS2420, TEventoCom<TIdeEvento2>>;
using TEvtProcTrab = TEventoDoTipo<TTipoEvento::teS2500, TEventoCom<TIdeEvento2>>;
using TEvtContProc = TEventoDoTipo<TTipoEvento::teS2501, TEventoCom<TIdeEvento2>>;
using TEvtConsolidContProc = TEventoDoTipo<TTipoEvento::teS2555, TEventoCom<TIdeEvento>>;
using TEvtExclusao = TEventoDoTipo<TTipoEvento::teS3000, TEventoCom<TIdeEvento>>;
using TEvtExcProcTrab = TEventoDoTipo<TTipoEvento::teS3500, TEventoCom<TIdeEvento>>;
using TEvtRemun = TEventoDoTipo<TTipoEvento::teS1200, TEventoCom<TIdeEvento3>>;
using TEvtRmnRPPS = TEventoDoTipo<TTipoEvento::teS1202, TEventoCom<TIdeEvento3>>;
using TEvtBenPrRP = TEventoDoTipo<TTipoEvento::teS1207, TEventoCom<TIdeEvento3>>;
using TEvtPgtos = TEventoDoTipo<TTipoEvento::teS1210, TEventoCom<TIdeEvento3>>;
using TEvtInfoIR = TEventoDoTipo<TTipoEvento::teS1220, TEventoCom<TIdeEvento3>>;
using TEvtAqProd = TEventoDoTipo<TTipoEvento::teS1250, TEventoCom<TIdeEvento3>>;
using TEvtComProd = TEventoDoTipo<TTipoEvento::teS1260, TEventoCom<TIdeEvento3>>;
using TEvtContratAvNP = TEventoDoTipo<TTipoEvento::teS1270, TEventoCom<TIdeEvento3>>;
using TEvtInfoComplPer = TEventoDoTipo<TTipoEvento::teS1280, TEventoCom<TIdeEvento3>>;
using TEvtTotConting = TEventoDoTipo<TTipoEvento::teS1295, TEventoCom<TIdeEvento4>>;
using TEvtReabreEvPer = TEventoDoTipo<TTipoEvento::teS1298, TEventoCom<TIdeEvento4>>;
using TEvtFechaEvPer = TEventoDoTipo<TTipoEvento::teS1299, TEventoCom<TIdeEvento4>>;
using TEvtContrSindPatr = TEventoDoTipo<TTipoEvento::teS1300, TEventoCom<TIdeEvento3>>;

}  // namespace esocial
