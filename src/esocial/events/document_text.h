#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/event_kinds.h"
#include "esocial/model/versions.h"

namespace esocial {

// What an event document is, read from its parsed elements: text that merely looks like a tag
// (in a comment, in a value) never counts, and prefixes and quoting are the writer's choice.
struct DocumentFacts {
    std::string eventElement;  // the first element of eSocial that is not its signature
    std::string id;            // that element's Id
    std::string namespaceUri;  // eSocial's
    bool isSigned = false;     // eSocial holds an XML-DSig Signature element

    // The layout version named by the namespace, if it names one.
    std::optional<TVersaoeSocial> version() const;
};

// Throws EeSocialException when the text is not well formed or declares a DTD. A document whose
// element is not eSocial has no event element.
DocumentFacts documentFacts(std::string_view document);

// Whether an XML text (a document, a request, a SOAP envelope) holds an XML-DSig Signature
// element anywhere. Throws like documentFacts.
bool holdsSignature(std::string_view xml);

// The Id of a document's event element, or empty.
std::string documentId(std::string_view document);

// The event kind of a document under a layout version: its event element looked up among the
// root elements recognised in that version.
TTipoEvento recognizeDocument(const DocumentFacts& document, TVersaoeSocial version);
TTipoEvento recognizeDocument(std::string_view document, TVersaoeSocial version);

// The event documents held by a text: the eSocial elements of the evento items of a sent batch,
// or else the parts of the text cut after each "</eSocial>", without the blanks around them.
std::vector<std::string> splitEventDocuments(std::string_view text);

}  // namespace esocial
