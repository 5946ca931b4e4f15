#pragma once

#include <optional>
#include <string>
#include <vector>

#include "esocial/events/eventos.h"

namespace builders {

// An event of the container written, signed and checked against its schema.
struct BuiltDocument {
    esocial::TTipoEvento kind = esocial::TTipoEvento::teNaoIdentificado;
    std::string id;
    std::string signedDocument;  // empty when writing or signing failed
    bool valid = false;
    std::string message;  // why not, when not valid
};

// Writes, signs and validates one event in the configured version. A document the layout refuses
// (a value the writer cannot place, a schema error) gives its message; what keeps every document
// from being signed (the certificate) throws.
std::optional<std::string> prepareEvent(esocial::TeSocialEvento& event);

// Writes, signs and validates every event of the container in the configured version, each on
// its own, so that one failing event does not hide the others. What a person checking builders
// needs.
std::vector<BuiltDocument> prepareEachEvent(esocial::TEventos& eventos);

}  // namespace builders
