/*
 * Runs two queries against the service through the component and packs the answers for the message
 * area. Each asks the clerk first, then calls the component, and reads the answer from
 * WebServices() only after that call has succeeded. A cancelled question or an unsuccessful call
 * ends in nullopt, so the caller has nothing to show.
 */
#include "screens/service_queries.h"

#include "builders/conversions.h"
#include "screens/answer_lines.h"

namespace screens {

namespace {

// Code 201 with one S5001 totalizer whose base receipt is "1.2" gives "201 S-5001 1.2". A
// totalizer without an evento still adds the label, with no receipt after it.
std::string eventSummary(const esocial::TRetEventosCollectionItem& event) {
    std::string line = std::to_string(event.processamento.cdResposta);
    for (const esocial::TtotCollectionItem& totalizer : event.tot) {
        if (totalizer.tipo != "S5001") continue;
        line += " S-5001 " + (totalizer.evento ? totalizer.evento->nrRecArqBase() : std::string());
    }
    return line;
}

std::vector<std::string> downloadSummary(const esocial::TRetDownloadEvt& answer) {
    std::vector<std::string> lines{"",
                                   "Código Retorno: " + std::to_string(answer.status.cdResposta),
                                   "Mensagem: " + answer.status.descResposta};
    for (const esocial::TArquivoCollectionItem& file : answer.arquivos) {
        // Ten lines per file follow the three of the answer itself, so two files give 23 lines.
        lines.insert(lines.end(),
                     {"Arquivo:", "", "Código Retorno: " + std::to_string(file.status.cdResposta),
                      "Mensagem: " + file.status.descResposta, "", " - ID Evento: " + file.Id,
                      " - Nr Recibo: " + file.nrRec, "",
                      "** Na propriedade: arquivo.Items[i].XML contem o XML do evento retornado",
                      "** Esse XML também é salvo em disco."});
    }
    return lines;
}

}  // namespace

std::optional<ServiceQueryResult> consultProtocol(esocial::TeSocialComponent& component,
                                                  builders::UserPrompt& prompt) {
    const auto protocol = prompt.input("WebServices: Consulta Protocolo", "Protocolo");
    if (!protocol || !component.ConsultBatch(*protocol)) return std::nullopt;
    const esocial::TConsultaLote& service = component.WebServices().ConsultaLote;
    ServiceQueryResult result{service.TextoRetorno, {}, true, "Log"};
    const esocial::TRetConsultaLote& answer = service.RetConsultaLote();
    // Any other code leaves memoDados empty, yet the result is still returned so that the answer
    // text can be shown.
    if (acceptedCode(answer.status.cdResposta)) {
        for (const auto& event : answer.retornoEventos) {
            result.memoDados.push_back(eventSummary(event));
        }
    }
    return result;
}

std::optional<ServiceQueryResult> downloadEvents(esocial::TeSocialComponent& component,
                                                 builders::UserPrompt& prompt) {
    const auto id = prompt.input("WebServices: Download Eventos", "Por ID");
    if (!id) return std::nullopt;
    const auto receipt = prompt.input("WebServices: Download Eventos", "Por Nr Recibo");
    if (!receipt) return std::nullopt;
    // A blank identifier differs from a cancelled question: it means that the receipt decides. A
    // typed identifier wins, so "ID1" with receipt "1.2" sends "ID1" and an empty receipt.
    const bool byId = !builders::trimmed(*id).empty();
    if (!component.DownloadEvents(component.Configuracoes.Geral.IdEmpregador, *id,
                                  byId ? std::string() : *receipt)) {
        return std::nullopt;
    }
    const esocial::TDownloadEventos& service = component.WebServices().DownloadEventos;
    return ServiceQueryResult{service.TextoRetorno, downloadSummary(service.RetDownloadEvt()),
                              false, ""};
}

}  // namespace screens
