/*
 * Computes a fingerprint of an event's content by parsing it, dropping its signature,
 * canonicalizing the rest and hashing those bytes. The signature has to go before
 * canonicalization, as everything left in the tree counts.
 */
#include "esocial_sim/content_hash.h"

#include <libxml/c14n.h>

#include <stdexcept>

#include "esocial_sim/service_numbers.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

constexpr std::string_view signatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// Looks at the direct children of the root only; a signature nested deeper stays in the hash.
void removeSignatures(xmlNode* root) {
    xmlNode* child = root->children;
    while (child != nullptr) {
        // Read before the node is freed, since its links are gone afterwards.
        xmlNode* next = child->next;
        if (child->type == XML_ELEMENT_NODE && localName(child) == "Signature" &&
            namespaceUri(child) == signatureNamespace) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
}

}  // namespace

std::string contentHash(std::string_view document) {
    const esocial::XmlDocPtr parsed = parseDocument(document);
    if (!parsed) throw std::runtime_error("Documento do evento malformado.");
    removeSignatures(xmlDocGetRootElement(parsed.get()));
    xmlChar* canonical = nullptr;
    // A null node set means the whole document; the 0 leaves comments out.
    const int length =
        xmlC14NDocDumpMemory(parsed.get(), nullptr, XML_C14N_1_0, nullptr, 0, &canonical);
    if (length < 0) throw std::runtime_error("Falha ao canonicalizar o documento do evento.");
    const std::string text(reinterpret_cast<const char*>(canonical),
                           static_cast<std::size_t>(length));
    xmlFree(canonical);
    return sha256Base64(text);
}

}  // namespace esocial_sim
