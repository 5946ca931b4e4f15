#pragma once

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

// Writes, signs and validates every event of the container in the configured version, each on
// its own, so that one failing event does not hide the others. What a person checking builders
// needs; the run stops at the first failure instead.
std::vector<BuiltDocument> prepareEachEvent(esocial::TEventos& eventos);

}  // namespace builders
