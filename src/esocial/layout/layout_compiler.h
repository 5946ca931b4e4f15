#pragma once

#include <cstddef>
#include <filesystem>
#include <map>

#include "esocial/layout/layout.h"
#include "esocial/xml/xml_handles.h"

namespace esocial {

// The schema files read while compiling layouts. Files included by many event schemas are kept,
// so that each is parsed once; an event schema's own document is dropped after compiling.
class SchemaDocuments {
  public:
    // Parses a file (no network, no DTD); throws EeSocialException when it is missing or not
    // well formed.
    XmlDocPtr parse(const std::filesystem::path& file);
    // A file parsed once and kept.
    const xmlDoc& shared(const std::filesystem::path& file);

    std::size_t parsedFileCount() const { return parsedFileCount_; }

  private:
    std::map<std::filesystem::path, XmlDocPtr> shared_;
    std::size_t parsedFileCount_ = 0;
};

// Compiles one event schema file: the element declared at its top (eSocial) with everything
// below it, named types and included files resolved. The imported signature element is not
// part of the layout.
Layout compileLayout(const std::filesystem::path& schemaFile, SchemaDocuments& documents);

}  // namespace esocial
