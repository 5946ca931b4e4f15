#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "esocial/xml/xml_handles.h"

namespace esocial {

// The answer of a validation: errors holds libxml2's messages, one line per error
// ("Linha 1: Element '...': ..."), when the document is not valid.
struct ValidationResult {
    bool valid = false;
    std::string errors;

    explicit operator bool() const { return valid; }
};

// Validates documents against XSD files, compiling each file once and keeping it for the life of
// the validator: an event schema with its includes takes far longer to compile than a document
// to validate. Imports and includes resolve from the schema's own folder, never the network.
// Safe to use from several threads.
class SchemaValidator {
  public:
    SchemaValidator();
    SchemaValidator(const SchemaValidator&) = delete;
    SchemaValidator& operator=(const SchemaValidator&) = delete;

    // Throws EeSocialException with "Arquivo de Schema não especificado" for an empty path,
    // "Arquivo \r\n<file>\r\nNão encontrado" for a missing file, and the compiler's errors for
    // a schema that does not compile. A document that is not well formed is not valid.
    ValidationResult validate(std::string_view document, const std::filesystem::path& schemaFile);

    // How many schema files have been compiled so far.
    std::size_t compiledSchemaCount() const;

  private:
    xmlSchema* schemaFor(const std::filesystem::path& schemaFile);

    mutable std::mutex mutex_;
    std::map<std::filesystem::path, XmlSchemaPtr> schemas_;
};

}  // namespace esocial
