/*
 * Stores an event's content as a tree of named entries, each either a simple value or a list of
 * child groups. Writing calls walk the path through createParentOf, which adds missing groups, and
 * then let entry find or append the last name. Reading calls use parentOf, which walks the same
 * way but creates nothing and gives null where the path breaks off. Entries stay in the order they
 * were first set, and names are found by linear search.
 */
#include "esocial/model/value_tree.h"

#include <algorithm>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// Splits "a/b/c" into "a" and "b/c".
std::string_view firstName(std::string_view path, std::string_view& rest) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        rest = {};
        return path;
    }
    // The callers pass the same variable as path and rest; this works because path is a copy,
    // still whole when the next line cuts the name from it.
    rest = path.substr(slash + 1);
    return path.substr(0, slash);
}

// Shared empty results, so value and items can return a reference even when the path leads
// nowhere.
const FieldValue unsetValue{};
const std::vector<ValueGroup> noItems{};

}  // namespace

const ValueGroup::Entry* ValueGroup::find(std::string_view name) const {
    for (const Entry& candidate : entries_) {
        if (candidate.name == name) return &candidate;
    }
    return nullptr;
}

void ValueGroup::remove(std::string_view name) {
    std::erase_if(entries_, [&](const Entry& candidate) { return candidate.name == name; });
}

ValueGroup::Entry& ValueGroup::entry(std::string_view name, bool isGroup) {
    // Also catches a doubled slash: "a//b" yields an empty name after "a".
    if (name.empty()) throw EeSocialException("Nome de campo vazio no caminho do evento.");
    for (Entry& existing : entries_) {
        if (existing.name != name) continue;
        // A tag is either a group or a value in every layout; mixing them is a builder's bug.
        if (existing.isGroup != isGroup) {
            throw EeSocialException("O campo " + std::string(name) + " já foi usado como " +
                                    (existing.isGroup ? "grupo." : "valor."));
        }
        return existing;
    }
    // Appending may relocate the entries, so a reference to an Entry must not be kept across a
    // call that can add a sibling.
    return entries_.emplace_back(Entry{std::string(name), {}, {}, isGroup, std::nullopt});
}

ValueGroup& ValueGroup::createParentOf(std::string_view path, std::string_view& leaf) {
    ValueGroup* parent = this;
    std::string_view rest;
    std::string_view name = firstName(path, rest);
    // For "a/b/c" the loop enters "a", then "b", and ends with "c" in name, since nothing is left
    // after it. The last name is not created here, because only the caller knows whether it is a
    // group or a value.
    while (!rest.empty()) {
        Entry& child = parent->entry(name, true);
        // A group entry starts without items, and the path needs a first one to continue through.
        if (child.items.empty()) child.items.emplace_back();
        parent = &child.items.front();
        name = firstName(rest, rest);
    }
    leaf = name;
    return *parent;
}

const ValueGroup* ValueGroup::parentOf(std::string_view path, std::string_view& leaf) const {
    const ValueGroup* parent = this;
    std::string_view rest;
    std::string_view name = firstName(path, rest);
    while (!rest.empty()) {
        const Entry* child = parent->find(name);
        // A simple value has no items, so a path that tries to pass through one ends here as well.
        if (child == nullptr || child->items.empty()) return nullptr;
        parent = &child->items.front();
        name = firstName(rest, rest);
    }
    leaf = name;
    return parent;
}

ValueGroup& ValueGroup::group(std::string_view path) {
    std::string_view name;
    Entry& child = createParentOf(path, name).entry(name, true);
    if (child.items.empty()) child.items.emplace_back();
    return child.items.front();
}

ValueGroup& ValueGroup::add(std::string_view path) {
    std::string_view name;
    // Unlike group, this appends on every call. Growing the list can move earlier items, so finish
    // with one returned reference before adding the next item to the same group.
    return createParentOf(path, name).entry(name, true).items.emplace_back();
}

ValueGroup& ValueGroup::set(std::string_view path, FieldValue value) {
    std::string_view name;
    Entry& target = createParentOf(path, name).entry(name, false);
    // Compared before assigning, because the document text belongs to the old value: it survives
    // an equal value and must go with a different one, or the writer would still find the outdated
    // text.
    if (target.value != value) {
        target.value = std::move(value);
        target.documentText.reset();
    }
    return *this;
}

ValueGroup& ValueGroup::setRead(std::string_view path, FieldValue value, std::string documentText) {
    std::string_view name;
    Entry& target = createParentOf(path, name).entry(name, false);
    target.value = std::move(value);
    target.documentText = std::move(documentText);
    return *this;
}

const ValueGroup::Entry* ValueGroup::findValue(std::string_view path) const {
    std::string_view name;
    const ValueGroup* parent = parentOf(path, name);
    const Entry* found = parent ? parent->find(name) : nullptr;
    // A group found under that name is treated as no value instead of raising an error.
    return found && !found->isGroup ? found : nullptr;
}

const FieldValue& ValueGroup::value(std::string_view path) const {
    const Entry* found = findValue(path);
    return found ? found->value : unsetValue;
}

const std::string* ValueGroup::documentText(std::string_view path) const {
    const Entry* found = findValue(path);
    return found && found->documentText ? &*found->documentText : nullptr;
}

const std::vector<ValueGroup>& ValueGroup::items(std::string_view path) const {
    std::string_view name;
    const ValueGroup* parent = parentOf(path, name);
    const Entry* found = parent ? parent->find(name) : nullptr;
    return found && found->isGroup ? found->items : noItems;
}

const ValueGroup* ValueGroup::findGroup(std::string_view path) const {
    const auto& found = items(path);
    return found.empty() ? nullptr : &found.front();
}

bool ValueGroup::Entry::holdsValue() const {
    // An element read from a document counts even if its text was blank, since it was present
    // there.
    if (!isGroup) return documentText.has_value() || esocial::holdsValue(value);
    return std::ranges::any_of(items, [](const ValueGroup& item) { return item.holdsValue(); });
}

bool ValueGroup::holdsValue() const {
    return std::ranges::any_of(entries_, [](const Entry& child) { return child.holdsValue(); });
}

void ValueGroup::forEachValuePath(const std::function<void(const std::string&)>& visit) const {
    collectPaths({}, visit);
}

void ValueGroup::collectPaths(const std::string& prefix,
                              const std::function<void(const std::string&)>& visit) const {
    for (const Entry& child : entries_) {
        const std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (!child.isGroup) visit(path);
        // Simple values have no items, so this only descends into groups. A group with two items
        // reports the paths below it twice, once for each item.
        for (const ValueGroup& item : child.items) item.collectPaths(path, visit);
    }
}

}  // namespace esocial
