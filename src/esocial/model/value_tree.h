#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/field_value.h"

namespace esocial {

// The content of a group of an event document, addressed by eSocial tag names: simple values
// and child groups. A child group is a list of items; a group that occurs once is a list of one.
// Builders fill it, the layout writer writes it in the order of the version's schema, and the
// layout reader fills it from a document.
//
// Paths join tag names with "/" ("trabalhador/nascimento/dtNascto"); every name before the last
// is a group, and a path goes through the first item of each group, creating what is missing.
class ValueGroup {
  public:
    // The child group at path (its first item), created when missing.
    ValueGroup& group(std::string_view path);
    // Appends a new item to the repeated group at path and returns it.
    ValueGroup& add(std::string_view path);
    // Sets the value at path; returns this group, so calls can be chained. Setting a value read
    // from a document to what it already holds keeps the text it had there; another value
    // drops it.
    ValueGroup& set(std::string_view path, FieldValue value);
    // Sets a value read from a document with the text it had there, so that writing it again
    // gives back that text as it stood.
    ValueGroup& setRead(std::string_view path, FieldValue value, std::string documentText);

    // The value at path; an unset value when nothing is there.
    const FieldValue& value(std::string_view path) const;
    // The text the value at path had in the document it was read from; null for a value that
    // was not read from a document.
    const std::string* documentText(std::string_view path) const;
    // The items of the group at path; none when nothing is there.
    const std::vector<ValueGroup>& items(std::string_view path) const;
    // The group at path (its first item), or null.
    const ValueGroup* findGroup(std::string_view path) const;

    // Whether any value in this group or below holds something (see holdsValue of a value) or
    // was read from a document, where it was present.
    bool holdsValue() const;
    bool empty() const { return entries_.empty(); }

    // Removes the direct child value or group of that name, if there is one.
    void remove(std::string_view name);

    // Calls visit with the path of every value below this group, items of repeated groups
    // without an index ("dmDev/itensRemun/vrRubr"), in the order they were first set.
    void forEachValuePath(const std::function<void(const std::string& path)>& visit) const;

  private:
    struct Entry {
        std::string name;
        FieldValue value;
        std::vector<ValueGroup> items;  // empty for a simple value
        bool isGroup = false;
        std::optional<std::string> documentText;

        bool holdsValue() const;
    };

    const Entry* find(std::string_view name) const;
    const Entry* findValue(std::string_view path) const;
    Entry& entry(std::string_view name, bool isGroup);
    const ValueGroup* parentOf(std::string_view path, std::string_view& leaf) const;
    ValueGroup& createParentOf(std::string_view path, std::string_view& leaf);
    void collectPaths(const std::string& prefix,
                      const std::function<void(const std::string&)>& visit) const;

    std::vector<Entry> entries_;
};

}  // namespace esocial
