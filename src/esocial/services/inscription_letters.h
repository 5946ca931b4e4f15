#pragma once

#include <filesystem>
#include <string_view>

#include "esocial/security/schema_validator.h"

namespace esocial {

// The communication schemas (batch, identifier queries, downloads) took digits only in their
// inscription numbers until the alphanumeric CNPJ; a schema folder may still hold such a version.
// For a document that failed validation against one of them: throws EeSocialException saying
// that "subject" ("O lote", ...) was not sent because the schema does not take the letters of the
// alphanumeric CNPJ, when those letters alone make it invalid (the same document with digits in
// their place is valid); returns otherwise.
void refuseLettersTheSchemaDoesNotTake(SchemaValidator& validator,
                                       const std::filesystem::path& schemaFile,
                                       std::string_view document, std::string_view subject);

}  // namespace esocial
