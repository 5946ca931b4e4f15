/*
 * Reads a file of S-2240 events into value trees, one per event. readS2240Events parses the text,
 * eventElements finds the events in a single document or a batch, and each one is checked by name,
 * matched to a layout version and read by that layout. Elements are matched by local name, so the
 * prefixes of the writer do not matter. The first problem ends the read with an exception, so the
 * caller gets either the events of the whole file or none.
 */
#include "screens/s2240_documents.h"

#include <libxml/tree.h>

#include <filesystem>
#include <string_view>

#include "esocial/esocial_exception.h"
#include "esocial/events/document_text.h"
#include "esocial/events/text_encoding.h"
#include "esocial/layout/layout_reader.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace screens {

namespace {

namespace fs = std::filesystem;
using esocial::xmlText;

constexpr std::string_view eventElement = "evtExpRisco";
constexpr std::string_view signatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// Being noreturn, it lets the checks below refuse a node and carry on without a return of their
// own. The line number is the one libxml2 kept for the node.
[[noreturn]] void refuse(const xmlNode* at, const std::string& reason) {
    throw S2240FileError("Linha " + std::to_string(xmlGetLineNo(at)) + ": " + reason);
}

// Told by namespace and not by element name, so a signature is recognised under any prefix. An
// element without a namespace is never one.
bool isSignature(const xmlNode* element) {
    return element->ns != nullptr && xmlText(element->ns->href) == signatureNamespace;
}

// The child elements of a parent by local name (any prefix), or all of them but the signature.
std::vector<const xmlNode*> children(const xmlNode* parent, std::string_view name = {}) {
    // Looks one level down only and keeps document order. Text nodes, such as the whitespace
    // between elements, and comments are passed over, so callers can treat what they get as
    // elements.
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || isSignature(child)) continue;
        if (name.empty() || xmlText(child->name) == name) found.push_back(child);
    }
    return found;
}

// The event elements of an event document, or of each evento of a batch.
std::vector<const xmlNode*> eventElements(const xmlNode* root) {
    if (xmlText(root->name) != "eSocial") {
        refuse(root, "o arquivo não é um documento do eSocial (elemento " +
                         std::string(xmlText(root->name)) + ").");
    }
    // An event document holds its event directly under eSocial. A batch nests it as
    // eSocial/envioLoteEventos/eventos/evento/eSocial/event, and the inner loops go down that path
    // one level at a time.
    std::vector<const xmlNode*> events;
    for (const xmlNode* child : children(root)) {
        // Whatever is not a batch envelope is taken as an event here; the caller refuses it by
        // name if it is not evtExpRisco.
        if (xmlText(child->name) != "envioLoteEventos") {
            events.push_back(child);
            continue;
        }
        for (const xmlNode* group : children(child, "eventos")) {
            for (const xmlNode* item : children(group, "evento")) {
                for (const xmlNode* document : children(item, "eSocial")) {
                    for (const xmlNode* event : children(document)) events.push_back(event);
                }
            }
        }
    }
    // Also reached by a batch whose groups are all empty, so a caller never gets an empty list.
    if (events.empty()) refuse(root, "o arquivo não traz nenhum evento.");
    return events;
}

// The version an event's namespace names, the configured one when it names none.
esocial::TVersaoeSocial eventVersion(const xmlNode* event, esocial::TVersaoeSocial configured) {
    esocial::DocumentFacts facts;
    if (event->ns != nullptr) facts.namespaceUri = xmlText(event->ns->href);
    const auto named = facts.version();
    // Only a version that was recognised can be refused here. A namespace that names none falls
    // through to the configured version.
    if (named && !esocial::isSLayout(*named)) {
        refuse(event, "o leiaute " + std::string(esocial::versionName(*named)) +
                          " não é importado; só os leiautes S-1.x.");
    }
    return named.value_or(configured);
}

// The configured schema folder is one version's; its siblings hold the other versions.
const esocial::Layout& eventLayout(esocial::TeSocialComponent& component,
                                   esocial::TVersaoeSocial version) {
    const auto& configuration = component.Configuracoes;
    // parent_path on a path ending in a separator only drops the separator: "schemas/A/" gives
    // "schemas/A". A second parent_path then gives "schemas", under which another version is
    // looked for by its name. The setting therefore has to end with the separator.
    const fs::path configured = fs::path(configuration.Arquivos.PathSchemas.get()).parent_path();
    const fs::path folder = version == configuration.Geral.VersaoDF
                                ? configured
                                : configured.parent_path() / esocial::versionName(version);
    return component.Layouts().layout(
        folder, esocial::eventInfo(esocial::TTipoEvento::teS2240).schemaBaseFor(version), version);
}

}  // namespace

std::vector<esocial::ValueGroup> readS2240Events(esocial::TeSocialComponent& component,
                                                 const std::string& path) {
    const std::string text = esocial::readDocumentFile(path);
    esocial::XmlErrorLog errors;
    // The nodes used below are pointers into this document, so it must live until the last event
    // has been read.
    const esocial::XmlDocPtr parsed = esocial::parseXml(text, errors);
    if (!parsed) throw S2240FileError("Documento XML inválido: " + errors.text());
    const xmlNode* root = xmlDocGetRootElement(parsed.get());
    if (root == nullptr) throw S2240FileError("Documento XML vazio.");

    std::vector<esocial::ValueGroup> events;
    for (const xmlNode* event : eventElements(root)) {
        if (xmlText(event->name) != eventElement) {
            refuse(event, "o evento " + std::string(xmlText(event->name)) +
                              " não é um S-2240 (evtExpRisco).");
        }
        const auto version = eventVersion(event, component.Configuracoes.Geral.VersaoDF);
        // The group is appended before it is filled, so a failed read leaves a partial one behind;
        // refuse then throws and the whole vector goes with it. The layout's error is reported
        // again with the line of the event element.
        try {
            esocial::readLayoutContent(eventLayout(component, version).root(), *event,
                                       events.emplace_back());
        } catch (const esocial::EeSocialException& error) {
            refuse(event, error.what());
        }
    }
    return events;
}

}  // namespace screens
