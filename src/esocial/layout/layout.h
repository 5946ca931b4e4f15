#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/field_value.h"
#include "esocial/model/versions.h"

namespace esocial {

// maxOccurs="unbounded".
inline constexpr int unbounded = std::numeric_limits<int>::max();

enum class NodeKind { Group, Choice, Field };

// One element (or attribute) declaration of an eSocial layout, as its schema declares it.
struct LayoutNode {
    std::string name;  // empty for a choice
    NodeKind kind = NodeKind::Group;
    FieldKind field;  // of a Field
    // Lengths of a Field, from length, minLength, maxLength, totalDigits or a pattern with a
    // single counted character class (\d{8}, \d{1,3}, [0-9]{4}). A decimal's lengths count its
    // digits only: the writer adds its point.
    int minLength = 0;
    int maxLength = noLengthLimit;
    int minOccurs = 1;
    int maxOccurs = 1;
    std::string description;             // the first documentation line of the declaration
    std::vector<LayoutNode> attributes;  // Fields; minOccurs 1 for use="required"
    std::vector<LayoutNode> children;    // sequence order; the alternatives of a choice

    bool isRequired() const { return minOccurs >= 1; }
    bool isRepeated() const { return maxOccurs != 1; }
    // The child element or attribute of that name, looking into choices; null when none.
    const LayoutNode* find(std::string_view childName) const;
};

// The compiled layout of one event schema file.
class Layout {
  public:
    Layout(std::filesystem::path file, std::string targetNamespace, LayoutNode document);

    // The document element (eSocial) and the event's root element inside it (evtAdmissao).
    const LayoutNode& document() const { return document_; }
    const LayoutNode& root() const;
    const std::string& targetNamespace() const { return targetNamespace_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::string targetNamespace_;
    LayoutNode document_;
};

class SchemaDocuments;

// Compiles each schema file once and keeps its layout for the cache's life; the files a schema
// includes (tipos.xsd) are read once too. The eSocial component owns one. Safe to use from
// several threads.
class LayoutCache {
  public:
    LayoutCache();
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

    // The layout of <schemaFolder>/<schemaBase>-<version tag>.xsd. Throws EeSocialException
    // for a missing file ("Arquivo \r\n<file>\r\nNão encontrado") or one that cannot be
    // compiled.
    const Layout& layout(const std::filesystem::path& schemaFolder, std::string_view schemaBase,
                         TVersaoeSocial version);
    const Layout& layout(const std::filesystem::path& schemaFile);

    // How many files have been read and parsed so far; each file is parsed once.
    std::size_t parsedFileCount() const;

  private:
    mutable std::mutex mutex_;
    std::unique_ptr<SchemaDocuments> documents_;
    std::map<std::filesystem::path, std::unique_ptr<Layout>> layouts_;
};

}  // namespace esocial
