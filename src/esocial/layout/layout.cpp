/*
 * Answers questions about compiled layouts and caches them by schema file. LayoutCache builds the
 * file path, compiles a layout on first request and afterwards returns the stored one; the
 * resulting Layout is walked through root and LayoutNode::find.
 */
#include "esocial/layout/layout.h"

#include <string>

#include "esocial/esocial_exception.h"
#include "esocial/layout/layout_compiler.h"

namespace esocial {

// Choices are searched recursively, as if their alternatives stood in this node, but groups are
// not entered. Elements come before attributes, so an element wins when both bear the name.
const LayoutNode* LayoutNode::find(std::string_view childName) const {
    for (const LayoutNode& child : children) {
        if (child.kind == NodeKind::Choice) {
            if (const LayoutNode* alternative = child.find(childName)) return alternative;
        } else if (child.name == childName) {
            return &child;
        }
    }
    for (const LayoutNode& attribute : attributes) {
        if (attribute.name == childName) return &attribute;
    }
    return nullptr;
}

Layout::Layout(std::filesystem::path file, std::string targetNamespace, LayoutNode document)
    : file_(std::move(file)),
      targetNamespace_(std::move(targetNamespace)),
      document_(std::move(document)) {}

const LayoutNode& Layout::root() const {
    for (const LayoutNode& child : document_.children) {
        if (child.kind == NodeKind::Group) return child;
    }
    throw EeSocialException("O schema " + file_.string() + " não declara o elemento do evento.");
}

LayoutCache::LayoutCache() : documents_(std::make_unique<SchemaDocuments>()) {}

// Defined here because the header only declares SchemaDocuments, and unique_ptr needs the complete
// type to delete it.
LayoutCache::~LayoutCache() = default;

const Layout& LayoutCache::layout(const std::filesystem::path& schemaFolder,
                                  std::string_view schemaBase, TVersaoeSocial version) {
    return layout(schemaFolder /
                  (std::string(schemaBase) + "-" + std::string(versionTag(version)) + ".xsd"));
}

const Layout& LayoutCache::layout(const std::filesystem::path& schemaFile) {
    // Normalising makes a/./b.xsd and a/b.xsd share one entry.
    const std::filesystem::path key = schemaFile.lexically_normal();
    const std::lock_guard lock(mutex_);
    auto found = layouts_.find(key);
    if (found == layouts_.end()) {
        // The lock is held while compiling, so two threads cannot compile the same file twice. If
        // compiling throws, nothing is stored and a later call tries again. The unique_ptr keeps
        // returned references valid as the map grows.
        found =
            layouts_.emplace(key, std::make_unique<Layout>(compileLayout(key, *documents_))).first;
    }
    return *found->second;
}

std::size_t LayoutCache::parsedFileCount() const {
    const std::lock_guard lock(mutex_);
    return documents_->parsedFileCount();
}

}  // namespace esocial
