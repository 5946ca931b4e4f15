#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"

namespace esocial {

struct DocumentCheckOptions {
    // The layout version the documents are in; by default each document's own, read from its
    // namespace. A document whose namespace names another version is refused, not converted.
    std::optional<TVersaoeSocial> version;
    // The schema package (one folder per layout version) or the folder of one version.
    std::string schemaRoot;
    // Read each event into its content and write it again through the layouts before signing.
    bool regenerate = false;
};

struct DocumentCheckResult {
    TTipoEvento kind = TTipoEvento::teNaoIdentificado;
    std::string id;
    bool valid = false;
    std::string message;         // the validation or loading message when not valid
    std::string signedDocument;  // the document to keep: empty when not valid
};

// What support staff run on a document produced elsewhere: every event of a text (one document,
// concatenated documents or a sent batch) is signed when unsigned, or has the signature it
// arrived with checked, and is validated against the schema of its version; with regenerate,
// first rewritten by the layout engine. The valid events are added to the component's container.
std::vector<DocumentCheckResult> checkDocuments(TeSocialComponent& component,
                                                const std::string& text,
                                                const DocumentCheckOptions& options);

// The schemas of a version: its folder in a schema package, or the folder given when it holds
// that version's schemas itself. Throws EeSocialException when neither holds them.
std::filesystem::path versionSchemaFolder(const std::filesystem::path& schemas,
                                          TVersaoeSocial version);

}  // namespace esocial
