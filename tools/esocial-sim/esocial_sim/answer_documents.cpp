/*
 * Builds the XML text of the service answers from plain structs that the caller has filled. Most
 * answers take one path: openAnswer opens eSocial and the answer element, the write helpers append
 * their blocks to the same XmlBuilder, and closeAnswer closes both elements and takes the text.
 * Nesting follows from the order of calls alone, so an open without its close moves whatever comes
 * after it into the wrong element. Plain values are written as leaves, while documents that are
 * already XML go in through raw. No state is kept between calls.
 */
#include "esocial_sim/answer_documents.h"

#include <sstream>

#include "esocial_sim/xml_builder.h"

namespace esocial_sim {

namespace {

constexpr std::string_view sendNamespace =
    "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0";
constexpr std::string_view processingNamespace =
    "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/v1_3_0";
constexpr std::string_view eventReturnNamespace =
    "http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_1";
constexpr std::string_view identifiersNamespace =
    "http://www.esocial.gov.br/schema/consulta/identificadores-eventos/retorno/v1_0_0";
constexpr std::string_view downloadNamespace =
    "http://www.esocial.gov.br/schema/download/solicitacao/retorno/v1_0_0";

// The batch answers put the code first, retornoEvento puts the type first.
enum class OccurrenceOrder { CodeFirst, TypeFirst };

// Writes nothing for an empty list, so ocorrencias does not appear without a child. Only the place
// of tipo changes with the order asked for; the other elements keep theirs.
void writeOccurrences(XmlBuilder& xml, const std::vector<Occurrence>& occurrences,
                      OccurrenceOrder order) {
    if (occurrences.empty()) return;
    xml.open("ocorrencias");
    for (const Occurrence& occurrence : occurrences) {
        xml.open("ocorrencia");
        if (order == OccurrenceOrder::TypeFirst) xml.leaf("tipo", std::to_string(occurrence.type));
        // Texts longer than 2048 are cut to that length. A start position of 0 is valid for an
        // empty string too, so an occurrence without a location passes through unchanged.
        xml.leaf("codigo", std::to_string(occurrence.code))
            .leaf("descricao", occurrence.description.substr(0, 2048));
        if (order == OccurrenceOrder::CodeFirst) xml.leaf("tipo", std::to_string(occurrence.type));
        xml.leaf("localizacao", occurrence.location.substr(0, 2048)).close();
    }
    xml.close();
}

// A negative secondsLeft, which is the default, leaves tempoEstimadoConclusao out; 0 is a real
// estimate and is written. The occurrences go in before the element is closed, so they belong to
// this status.
void writeStatus(XmlBuilder& xml, const Status& status, std::string_view element = "status",
                 int secondsLeft = -1) {
    xml.open(element)
        .leaf("cdResposta", std::to_string(status.code))
        .leaf("descResposta", status.description);
    if (secondsLeft >= 0) xml.leaf("tempoEstimadoConclusao", std::to_string(secondsLeft));
    writeOccurrences(xml, status.occurrences, OccurrenceOrder::CodeFirst);
    xml.close();
}

void writeParty(XmlBuilder& xml, std::string_view element, const Party& party) {
    xml.open(element).leaf("tpInsc", party.type).leaf("nrInsc", party.number).close();
}

// The protocol written here is the one the sender passes back later to consult the batch.
void writeReception(XmlBuilder& xml, const BatchReception& reception) {
    xml.open("dadosRecepcaoLote")
        .leaf("dhRecepcao", reception.receivedAt)
        .leaf("versaoAplicativoRecepcao", receptionAppVersion)
        .leaf("protocoloEnvio", reception.protocol)
        .close();
}

// Opens eSocial and the answer element; the caller writes the content and closes both.
XmlBuilder openAnswer(std::string_view space, std::string_view answerElement) {
    XmlBuilder xml;
    xml.open("eSocial", {{"xmlns", space}}).open(answerElement);
    return xml;
}

// Closes exactly two levels, the answer element and eSocial. Whatever was opened after openAnswer
// must be closed by now, or one of these closes would be spent on it and eSocial would stay open.
std::string closeAnswer(XmlBuilder& xml) { return xml.close().close().take(); }

// Keeps the occurrences of the status, unlike the refusals of the identifier and download
// services, which write their status themselves.
std::string statusOnly(std::string_view space, std::string_view answerElement,
                       const Status& status) {
    XmlBuilder xml = openAnswer(space, answerElement);
    writeStatus(xml, status);
    return closeAnswer(xml);
}

// Shared by the waiting and the processed answer, so that both put employer, transmitter, status
// and reception in the same order. Only the waiting answer passes a real secondsLeft.
void writeProcessingHeader(XmlBuilder& xml, const BatchReception& reception, const Status& status,
                           int secondsLeft) {
    writeParty(xml, "ideEmpregador", reception.employer);
    writeParty(xml, "ideTransmissor", reception.transmitter);
    writeStatus(xml, status, "status", secondsLeft);
    writeReception(xml, reception);
}

}  // namespace

// Blank lines are skipped and an empty report gives an empty list. With code 7, "a\n\nb" gives two
// occurrences, both with code 7, no location and the default type 1.
std::vector<Occurrence> reportOccurrences(int code, const std::string& report) {
    std::vector<Occurrence> occurrences;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) occurrences.push_back({code, line, {}});
    }
    return occurrences;
}

std::string sendAnswer(const BatchReception& reception) {
    XmlBuilder xml = openAnswer(sendNamespace, "retornoEnvioLoteEventos");
    writeParty(xml, "ideEmpregador", reception.employer);
    writeParty(xml, "ideTransmissor", reception.transmitter);
    writeStatus(xml, {201, "Lote Recebido com Sucesso.", {}});
    writeReception(xml, reception);
    return closeAnswer(xml);
}

std::string sendRefusal(const Status& status) {
    return statusOnly(sendNamespace, "retornoEnvioLoteEventos", status);
}

// Opens its own root instead of calling openAnswer, because retornoEvento needs the event's Id as
// an attribute. The result is a whole document that can be signed by itself and later placed
// inside a batch answer.
std::string eventReturnDocument(const EventOutcome& outcome) {
    XmlBuilder xml;
    xml.open("eSocial", {{"xmlns", eventReturnNamespace}})
        .open("retornoEvento", {{"Id", outcome.id}});
    writeParty(xml, "ideEmpregador", outcome.employer);
    xml.open("recepcao")
        .leaf("tpAmb", std::to_string(outcome.environment))
        .leaf("dhRecepcao", outcome.receivedAt)
        .leaf("versaoAppRecepcao", receptionAppVersion)
        .leaf("protocoloEnvioLote", outcome.protocol)
        .close();
    xml.open("processamento")
        .leaf("cdResposta", std::to_string(outcome.status.code))
        .leaf("descResposta", outcome.status.description)
        .leaf("versaoAppProcessamento", processingAppVersion)
        .leaf("dhProcessamento", outcome.processedAt);
    // Must come before processamento is closed, so that the occurrences nest inside it.
    writeOccurrences(xml, outcome.status.occurrences, OccurrenceOrder::TypeFirst);
    xml.close();
    // The receipt alone decides on this block: while it is empty, the hash is left out as well,
    // even if it was set.
    if (!outcome.receipt.empty()) {
        xml.open("recibo").leaf("nrRecibo", outcome.receipt).leaf("hash", outcome.hash).close();
    }
    return xml.close().close().take();
}

std::string processingWaitingAnswer(const BatchReception& reception, int secondsLeft) {
    XmlBuilder xml = openAnswer(processingNamespace, "retornoProcessamentoLoteEventos");
    writeProcessingHeader(xml, reception, {101, "Lote aguardando processamento.", {}},
                          secondsLeft);
    return closeAnswer(xml);
}

// The batch status is 201 whatever happened to the single events; a refused event shows only in
// its own return document. The results are written in the order given.
std::string processingAnswer(const BatchReception& reception,
                             const std::vector<EventResult>& results) {
    XmlBuilder xml = openAnswer(processingNamespace, "retornoProcessamentoLoteEventos");
    writeProcessingHeader(xml, reception, {201, "Lote processado com sucesso.", {}}, -1);
    xml.open("dadosProcessamentoLote")
        .leaf("versaoAplicativoProcessamentoLote", processingAppVersion)
        .close();
    xml.open("retornoEventos");
    for (const EventResult& result : results) {
        // evtDupl is written only for a duplicate; for other events the attribute is absent rather
        // than "false".
        if (result.duplicate) {
            xml.open("evento", {{"Id", result.id}, {"evtDupl", "true"}});
        } else {
            xml.open("evento", {{"Id", result.id}});
        }
        // The return document goes in as it stands: escaping would turn its markup into text, and
        // rewriting signed content could invalidate the signature. The same holds for the
        // totalizers below.
        xml.open("retornoEvento").raw(result.returnDocument).close();
        for (const Totalizer& totalizer : result.totalizers) {
            xml.open("tot", {{"tipo", totalizer.type}}).raw(totalizer.document).close();
        }
        xml.close();
    }
    xml.close();
    return closeAnswer(xml);
}

std::string processingRefusal(const Status& status) {
    return statusOnly(processingNamespace, "retornoProcessamentoLoteEventos", status);
}

// The total is independent of the page: 120 events found with 50 on the page still give 120 in
// qtdeTotEvtsConsulta.
std::string identifiersAnswer(const Status& status, long long total,
                              const std::vector<EventIdentifier>& page) {
    XmlBuilder xml = openAnswer(identifiersNamespace, "retornoConsultaIdentificadoresEvts");
    // Only code and description are passed on, so occurrences in the caller's status do not reach
    // this answer.
    writeStatus(xml, {status.code, status.description, {}});
    xml.open("retornoIdentificadoresEvts").leaf("qtdeTotEvtsConsulta", std::to_string(total));
    // An empty page has no last event, and back() on an empty vector is undefined, so the moment
    // and the list are left out together. Nothing is sorted here: the moment is that of whichever
    // entry the caller put last.
    if (!page.empty()) {
        xml.leaf("dhUltimoEvtRetornado", page.back().receivedAt).open("identificadoresEvts");
        for (const EventIdentifier& identifier : page) {
            xml.open("identificadorEvt")
                .leaf("id", identifier.id)
                .leaf("nrRec", identifier.receipt)
                .close();
        }
        xml.close();
    }
    xml.close();
    return closeAnswer(xml);
}

// Does not go through statusOnly, which would write the occurrences as well.
std::string identifiersRefusal(const Status& status) {
    XmlBuilder xml = openAnswer(identifiersNamespace, "retornoConsultaIdentificadoresEvts");
    writeStatus(xml, {status.code, status.description, {}});
    return closeAnswer(xml);
}

// There are two levels of status: one for the whole request, and one inside each arquivo, so a
// single file can fail while the request succeeds.
std::string downloadAnswer(const Status& status, const std::vector<DownloadedFile>& files) {
    XmlBuilder xml = openAnswer(downloadNamespace, "download");
    writeStatus(xml, {status.code, status.description, {}});
    xml.open("retornoSolicDownloadEvts").open("arquivos");
    for (const DownloadedFile& file : files) {
        xml.open("arquivo");
        writeStatus(xml, {file.status.code, file.status.description, {}});
        // The event and its receipt are tested separately: a file may have both, one or neither,
        // and in the last case its arquivo holds just the status.
        if (!file.eventDocument.empty()) {
            xml.open("evt", {{"Id", file.id}}).raw(file.eventDocument).close();
        }
        if (!file.receiptDocument.empty()) {
            xml.open("rec", {{"nrRec", file.receipt}}).raw(file.receiptDocument).close();
        }
        xml.close();
    }
    // Closes arquivos and then retornoSolicDownloadEvts, leaving the two levels that closeAnswer
    // expects.
    xml.close().close();
    return closeAnswer(xml);
}

std::string downloadRefusal(const Status& status) {
    XmlBuilder xml = openAnswer(downloadNamespace, "download");
    writeStatus(xml, {status.code, status.description, {}});
    return closeAnswer(xml);
}

}  // namespace esocial_sim
