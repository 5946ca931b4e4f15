/*
 * Builds the text of a send batch from event texts, and reads the event Ids back out of a batch.
 * Identify and LoadFromContainer fill separate fields, in either order; GerarXML then assembles
 * the text that XML() returns until the next GerarXML or Clear. Building cuts and searches the
 * events as plain text, while reading back parses the batch with libxml2.
 */
#include "esocial/services/lote_eventos.h"

#include <libxml/tree.h>

#include "esocial/events/eventos.h"
#include "esocial/services/soap_envelope.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

constexpr std::string_view documentEnd = "</eSocial>";
constexpr std::string_view blanks = " \t\r\n";

std::string_view withoutLeadingBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// XML allows a declaration only at the very start of a document, so one left inside an evento
// element would make the batch ill-formed. A declaration with no closing ?> is left in place.
std::string_view withoutDeclaration(std::string_view document) {
    document = withoutLeadingBlanks(document);
    if (document.starts_with("<?xml")) {
        const auto end = document.find("?>");
        if (end != std::string_view::npos) document = withoutLeadingBlanks(document.substr(end + 2));
    }
    return document;
}

// Makes a single pass over the input, so the ampersands it adds are not escaped again. The double
// quote matters for the Id, which GerarXML puts between double quotes.
std::string escaped(std::string_view text) {
    std::string result;
    for (char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            default: result += c;
        }
    }
    return result;
}

std::string inscricaoXml(std::string_view group, const TInscricao& inscricao,
                         std::string_view nrInsc) {
    return "<" + std::string(group) + "><tpInsc>" + tpInscCode(inscricao.tpInsc) +
           "</tpInsc><nrInsc>" + escaped(nrInsc) + "</nrInsc></" + std::string(group) + ">";
}

}  // namespace

std::string loteNamespace() {
    return std::string(eSocialNamespaceRoot) + "/schema/lote/eventos/envio/v1_1_1";
}

// Each turn removes the piece just taken, so end is relative to what is left. Two events in one
// text give two documents; a text without the closing tag gives none.
std::vector<std::string> batchDocuments(std::string_view eventText) {
    std::vector<std::string> documents;
    for (auto end = eventText.find(documentEnd); end != std::string_view::npos;
         end = eventText.find(documentEnd)) {
        const std::size_t cut = end + documentEnd.size();
        documents.emplace_back(withoutDeclaration(eventText.substr(0, cut)));
        eventText.remove_prefix(cut);
    }
    return documents;
}

std::string batchEventId(std::string_view document) {
    constexpr std::string_view attribute = "Id=";
    const auto at = document.find(attribute);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = document.substr(at + attribute.size());
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return {};
    // Starts past the opening quote and looks for the same kind of quote: for "ID1" end is 4, and
    // substr(1, 3) gives ID1.
    const auto end = rest.find(rest.front(), 1);
    return end == std::string_view::npos ? std::string() : std::string(rest.substr(1, end - 1));
}

// An eSocial root with no evento elements gives an empty list, not nullopt. libxml2 keeps a node's
// prefix apart from its name, so prefixed elements match too.
std::optional<std::vector<std::string>> batchDocumentEventIds(std::string_view batchDocument) {
    ensureXmlRuntime();
    XmlErrorLog errors;
    const ScopedXmlErrorCapture capture(errors);
    const XmlDocPtr document = parseXml(batchDocument, errors);
    if (!document) return std::nullopt;
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr || xmlText(root->name) != "eSocial") return std::nullopt;
    std::vector<std::string> ids;
    // eSocial / envioLoteEventos / eventos / evento
    for (const xmlNode* send = root->children; send != nullptr; send = send->next) {
        for (const xmlNode* events = send->children; events != nullptr; events = events->next) {
            if (events->type != XML_ELEMENT_NODE || xmlText(events->name) != "eventos") continue;
            for (const xmlNode* event = events->children; event != nullptr; event = event->next) {
                if (event->type == XML_ELEMENT_NODE && xmlText(event->name) == "evento") {
                    ids.emplace_back(attributeValue(event, "Id"));
                }
            }
        }
    }
    return ids;
}

void TLoteEventos::Clear() {
    Items.clear();
    IdeEmpregador = {};
    NrInscCompleto = false;
    IdeTransmissor = {};
    xml_.clear();
}

// Replaces the items only; the identification and the last assembled text stay as they were.
void TLoteEventos::LoadFromContainer(TEventos& eventos) {
    Items.clear();
    for (TeSocialEvento* evento : eventos.events()) {
        for (std::string& document : batchDocuments(evento->TextoXML)) {
            Items.push_back({std::move(document)});
        }
    }
}

void TLoteEventos::Identify(const TGeralConfeSocial& geral) {
    // Fourteen characters mean a CNPJ even for tePessoaFisica, and every other employer type means
    // a CNPJ whatever the length. The transmitter is judged by length alone, so an empty number
    // counts as a CPF.
    const bool cnpj = geral.IdEmpregador.size() == 14 ||
                      geral.TipoEmpregador != TEmpregador::tePessoaFisica;
    IdeEmpregador.tpInsc = cnpj ? TpTpInsc::tiCNPJ : TpTpInsc::tiCPF;
    IdeEmpregador.nrInsc = geral.IdEmpregador;
    NrInscCompleto = !usesRootNumber(geral.TipoEmpregador);
    IdeTransmissor.tpInsc = geral.IdTransmissor.size() == 14 ? TpTpInsc::tiCNPJ : TpTpInsc::tiCPF;
    IdeTransmissor.nrInsc = geral.IdTransmissor;
}

const std::string& TLoteEventos::GerarXML(int grupo) {
    // A CPF goes out whole. A CNPJ is cut to its first 8 characters unless NrInscCompleto is set:
    // 12345678000195 becomes 12345678.
    const bool wholeNumber = IdeEmpregador.tpInsc != TpTpInsc::tiCNPJ || NrInscCompleto;
    xml_ = "<eSocial xmlns=\"" + loteNamespace() + "\"><envioLoteEventos grupo=\"" +
           std::to_string(grupo) + "\">";
    xml_ += inscricaoXml("ideEmpregador", IdeEmpregador,
                         wholeNumber ? IdeEmpregador.nrInsc : IdeEmpregador.nrInsc.substr(0, 8));
    xml_ += inscricaoXml("ideTransmissor", IdeTransmissor, IdeTransmissor.nrInsc);
    xml_ += "<eventos>";
    for (const TItemLoteEventos& item : Items) {
        // The item is already markup, so escaping it would turn the event into text; only the Id
        // read from it is escaped.
        xml_ += "<evento Id=\"" + escaped(batchEventId(item.XML)) + "\"> " + item.XML + "</evento>";
    }
    xml_ += "</eventos></envioLoteEventos></eSocial>";
    return xml_;
}

}  // namespace esocial
