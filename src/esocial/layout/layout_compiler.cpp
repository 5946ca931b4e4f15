/*
 * Turns an event's XSD schema into a Layout, a tree of groups, choices and fields with their
 * occurrence and length limits. SchemaCompiler indexes the top-level declarations of the schema
 * and its includes by name, then walks down from the first top-level element, replacing references
 * by what they name. Simple types are reduced to SimpleFacts along their chain of restrictions.
 * The index and the cache hold pointers into parsed documents, which must therefore live until the
 * walk ends: SchemaDocuments keeps the included ones and compile() holds the schema's own.
 */
#include "esocial/layout/layout_compiler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "esocial/esocial_exception.h"
#include "esocial/layout/text_filter.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

constexpr std::string_view xsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Compares the namespace by URI, so the prefix a schema picks for XSD does not matter. An element
// without a namespace has a null ns, hence the test before reading href.
bool isXsd(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           xmlText(node->ns->href) == xsdNamespace && xmlText(node->name) == name;
}

// Drops text, comments and annotations, but keeps elements of other namespaces, so that callers
// which reject unknown constructs see those too.
std::vector<const xmlNode*> xsdChildren(const xmlNode* parent) {
    std::vector<const xmlNode*> children;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && !isXsd(child, "annotation")) {
            children.push_back(child);
        }
    }
    return children;
}

const xmlNode* firstXsdChild(const xmlNode* parent, std::string_view name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (isXsd(child, name)) return child;
    }
    return nullptr;
}

// Empty when there is no annotation or no documentation in it; callers take an empty result as the
// signal to try the next place a description may stand.
std::string firstDocumentation(const xmlNode* declaration) {
    const xmlNode* annotation = firstXsdChild(declaration, "annotation");
    const xmlNode* documentation =
        annotation ? firstXsdChild(annotation, "documentation") : nullptr;
    return documentation ? std::string(trimBlanks(elementText(documentation))) : std::string();
}

// XSD's default for both minOccurs and maxOccurs is 1, which is also the result for text that is
// not a number.
int occurs(const xmlNode* node, std::string_view name) {
    const std::string_view text = attributeValue(node, name);
    if (text.empty()) return 1;
    if (text == "unbounded") return unbounded;
    return static_cast<int>(parseInteger(text).value_or(1));
}

// Both members are views: the URI into the parsed document, the local name into the text that was
// split. Neither may outlive its source.
struct QualifiedName {
    std::string_view namespaceUri;
    std::string_view localName;
};

// Splits "xs:string" into prefix "xs" and local name "string" and looks the prefix up from the
// node through its ancestors. A name without a colon takes the default namespace, which libxml2
// finds under a null prefix. A prefix that is not declared gives an empty URI.
QualifiedName qualifiedName(const xmlNode* node, std::string_view name) {
    const auto colon = name.find(':');
    // Copied because libxml2 needs a null-terminated prefix, which a view into the middle of an
    // attribute does not give.
    const std::string prefix =
        colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    const xmlNs* ns = xmlSearchNs(node->doc, const_cast<xmlNode*>(node),
                                  prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
    return {ns ? xmlText(ns->href) : std::string_view(),
            colon == std::string_view::npos ? name : name.substr(colon + 1)};
}

// A simple type reduced to what the writer needs.
struct SimpleFacts {
    enum class Base { Text, Integer, Decimal, Date, DateTime } base = Base::Text;
    int fractionDigits = 0;
    int minLength = 0;
    int maxLength = noLengthLimit;
    bool enumerated = false;  // a list of codes, even over a numeric base

    // Limits can tighten but not loosen: over an inherited range of 0 to 60, a maximum of 30 gives
    // 30, while a maximum of 100 leaves 60. Passing 0 or noLengthLimit leaves that side as it is,
    // provided that noLengthLimit is no smaller than the lengths in use.
    void narrow(int minimum, int maximum) {
        minLength = std::max(minLength, minimum);
        maxLength = std::min(maxLength, maximum);
    }
    // The enumeration test comes first because a list of codes over an integer base must still be
    // a code. A decimal with two fraction digits gives decimal(2); one with none, or with no such
    // facet, is an integer field.
    FieldKind kind() const {
        if (enumerated) return FieldKind::code();
        switch (base) {
            case Base::Integer:
                return FieldKind::integer();
            case Base::Decimal:
                return fractionDigits > 0 ? FieldKind::decimal(fractionDigits)
                                          : FieldKind::integer();
            case Base::Date:
                return FieldKind::date();
            case Base::DateTime:
                return FieldKind::dateTime();
            case Base::Text:
                break;
        }
        return FieldKind::text();
    }
};

// Expects a local name already known to belong to the XSD namespace; a type of the schema's own
// that happened to be called "date" would otherwise be mistaken for the built-in one.
SimpleFacts::Base builtinBase(std::string_view name) {
    using Base = SimpleFacts::Base;
    static const std::unordered_map<std::string_view, Base> bases = {
        {"byte", Base::Integer},
        {"short", Base::Integer},
        {"int", Base::Integer},
        {"integer", Base::Integer},
        {"long", Base::Integer},
        {"unsignedByte", Base::Integer},
        {"unsignedShort", Base::Integer},
        {"unsignedInt", Base::Integer},
        {"unsignedLong", Base::Integer},
        {"nonNegativeInteger", Base::Integer},
        {"positiveInteger", Base::Integer},
        {"nonPositiveInteger", Base::Integer},
        {"negativeInteger", Base::Integer},
        {"decimal", Base::Decimal},
        {"date", Base::Date},
        {"dateTime", Base::DateTime}};
    // Strings, identifiers, times, months and years are all written as text.
    const auto found = bases.find(name);
    return found == bases.end() ? Base::Text : found->second;
}

struct LengthRange {
    int minimum;
    int maximum;
};

// The length a pattern allows when it is one counted character class ("\d{8}", "\d{1,3}",
// "[0-9]{4}", "\d", "[N|S]"), or alternatives of such ("\d{8}|\d{14}"); nothing for any other.
std::optional<LengthRange> simpleAlternativeLength(std::string_view pattern) {
    std::size_t position = 0;
    if (pattern.starts_with("\\d") || pattern.starts_with("\\w")) {
        position = 2;
    } else if (pattern.starts_with('[')) {
        position = pattern.find(']');
        if (position == std::string_view::npos) return std::nullopt;
        const std::string_view members = pattern.substr(1, position - 1);
        // A backslash could escape the bracket found above, and an inner "[" would mean a nested
        // class, so in both cases the first "]" may not be the real end of the class.
        if (members.find_first_of("[\\") != std::string_view::npos) return std::nullopt;
        ++position;
    } else {
        return std::nullopt;
    }
    const std::string_view count = pattern.substr(position);
    // A class without a count matches exactly one character.
    if (count.empty()) return LengthRange{1, 1};
    // Rejects "+", "*", "?" and further text such as a second class, whose length this parser does
    // not work out.
    if (!count.starts_with('{') || !count.ends_with('}')) return std::nullopt;
    const std::string_view bounds = count.substr(1, count.size() - 2);
    const auto comma = bounds.find(',');
    // For "{1,3}" the two sides of the comma give 1 and 3. For "{8}" there is no comma, the first
    // substr takes the whole text and the maximum repeats the minimum.
    const auto minimum = parseInteger(bounds.substr(0, comma));
    const auto maximum =
        comma == std::string_view::npos ? minimum : parseInteger(bounds.substr(comma + 1));
    if (!minimum || !maximum) return std::nullopt;
    return LengthRange{static_cast<int>(*minimum), static_cast<int>(*maximum)};
}

// Splits the pattern at each "|" outside brackets and returns the range that covers all
// alternatives: "\d{8}|\d{14}" gives 8 to 8 and 14 to 14, joined as 8 to 14. A single alternative
// that cannot be measured makes the whole result empty, since its matches might be shorter or
// longer.
std::optional<LengthRange> patternLength(std::string_view pattern) {
    std::optional<LengthRange> range;
    // Keeps the "|" of a class such as "[N|S]" from being taken as a separator.
    bool inClass = false;
    std::size_t start = 0;
    for (std::size_t position = 0; position <= pattern.size(); ++position) {
        // The loop runs one step past the end and sees a "|" there, so that the last alternative
        // is closed by the same code as the others.
        const char c = position < pattern.size() ? pattern[position] : '|';
        if (c == '[') inClass = true;
        if (c == ']') inClass = false;
        if (c != '|' || inClass) continue;
        const auto alternative = simpleAlternativeLength(pattern.substr(start, position - start));
        if (!alternative) return std::nullopt;
        range = range ? LengthRange{std::min(range->minimum, alternative->minimum),
                                    std::max(range->maximum, alternative->maximum)}
                      : *alternative;
        start = position + 1;
    }
    return range;
}

// Holds the state for compiling one schema. The stored pointers and the namespace view refer to
// the document that compile() owns, so they are of no use once it has returned.
class SchemaCompiler {
  public:
    SchemaCompiler(const std::filesystem::path& schemaFile, SchemaDocuments& documents)
        : file_(schemaFile), documents_(documents) {}

    // The order matters: the target namespace must be set before references are resolved, and the
    // index must be complete before the walk, because a type may be used ahead of its declaration
    // or come from an included file.
    Layout compile() {
        // Owns the schema's tree for the whole call; the maps and targetNamespace_ point into it.
        // The returned Layout gets its own copy of the namespace.
        const XmlDocPtr document = documents_.parse(file_);
        const xmlNode* schema = xmlDocGetRootElement(document.get());
        if (schema == nullptr || !isXsd(schema, "schema")) fail("não é um schema XSD");
        targetNamespace_ = attributeValue(schema, "targetNamespace");
        index(schema, file_.parent_path());
        const xmlNode* top = firstXsdChild(schema, "element");
        if (top == nullptr) fail("não declara nenhum elemento");
        auto element = compileElement(top);
        // Dereferenced without a test because compileElement gives nothing only for a ref, which
        // XSD does not allow on a top-level element.
        return Layout(file_, std::string(targetNamespace_), std::move(*element));
    }

  private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw EeSocialException("Schema " + file_.string() + " " + reason);
    }

    // Registers the named declarations of a schema and of the files it includes.
    void index(const xmlNode* schema, const std::filesystem::path& folder) {
        // Imports match no branch below, so the declarations of another namespace stay out of the
        // maps. When a name occurs twice, emplace keeps the first declaration.
        for (const xmlNode* child : xsdChildren(schema)) {
            const std::string name(attributeValue(child, "name"));
            if (isXsd(child, "include")) {
                // The location is relative to the folder of the including file, not to the working
                // directory.
                const std::filesystem::path included =
                    folder / attributeValue(child, "schemaLocation");
                // The path is recorded before the descent, so files that include each other do not
                // recurse without end and a file reached by two routes is indexed once.
                // Normalizing makes "a/../tipos.xsd" and "tipos.xsd" the same entry.
                if (indexed_.insert(included.lexically_normal()).second) {
                    const xmlNode* includedSchema =
                        xmlDocGetRootElement(&documents_.shared(included));
                    index(includedSchema, included.parent_path());
                }
            } else if (isXsd(child, "complexType")) {
                complexTypes_.emplace(name, child);
            } else if (isXsd(child, "simpleType")) {
                simpleTypes_.emplace(name, child);
            } else if (isXsd(child, "element")) {
                elements_.emplace(name, child);
            }
        }
    }

    // Included files (tipos.xsd) declare no namespace and take the including schema's.
    bool isOwnNamespace(std::string_view namespaceUri) const {
        return namespaceUri.empty() || namespaceUri == targetNamespace_;
    }

    // The local name of a reference to one of this schema's own declarations.
    std::string ownName(const xmlNode* node, std::string_view reference) const {
        const QualifiedName name = qualifiedName(node, reference);
        if (!isOwnNamespace(name.namespaceUri)) {
            fail("referencia " + std::string(reference) + " de outro namespace");
        }
        return std::string(name.localName);
    }

    const xmlNode* named(const std::unordered_map<std::string, const xmlNode*>& declarations,
                         const std::string& name) const {
        const auto found = declarations.find(name);
        if (found == declarations.end()) fail("não declara " + name);
        return found->second;
    }

    // Null for a reference to another namespace's element: the signature is not layout.
    std::optional<LayoutNode> compileElement(const xmlNode* declaration) {
        const xmlNode* definition = declaration;
        if (const std::string_view reference = attributeValue(declaration, "ref");
            !reference.empty()) {
            // Tested here first because ownName would throw, while a foreign element is to be left
            // out quietly.
            if (!isOwnNamespace(qualifiedName(declaration, reference).namespaceUri)) {
                return std::nullopt;
            }
            definition = named(elements_, ownName(declaration, reference));
        }
        LayoutNode node;
        node.name = attributeValue(definition, "name");
        node.minOccurs = occurs(declaration, "minOccurs");
        node.maxOccurs = occurs(declaration, "maxOccurs");
        // The description at the place of use wins over the one on the definition. compileType
        // runs last and falls back to the type's own text only if both were empty.
        node.description = firstDocumentation(declaration);
        if (node.description.empty()) node.description = firstDocumentation(definition);
        compileType(definition, node);
        return node;
    }

    // The type of an element or attribute, named or declared inline.
    void compileType(const xmlNode* declaration, LayoutNode& node) {
        if (const std::string_view type = attributeValue(declaration, "type"); !type.empty()) {
            const QualifiedName name = qualifiedName(declaration, type);
            if (name.namespaceUri == xsdNamespace) {
                SimpleFacts facts;
                facts.base = builtinBase(name.localName);
                setField(facts, node);
                return;
            }
            const std::string local = ownName(declaration, type);
            // A name found in neither map goes to the simple types, where named() reports it as
            // undeclared.
            const bool complex = complexTypes_.contains(local);
            const xmlNode* definition = named(complex ? complexTypes_ : simpleTypes_, local);
            // Elements of shared types are often documented on the type only.
            if (node.description.empty()) node.description = firstDocumentation(definition);
            if (complex) {
                compileComplexType(definition, node);
            } else {
                setField(simpleFacts(definition), node);
            }
        } else if (const xmlNode* complex = firstXsdChild(declaration, "complexType")) {
            compileComplexType(complex, node);
        } else if (const xmlNode* simple = firstXsdChild(declaration, "simpleType")) {
            setField(simpleFacts(simple), node);
        } else {
            setField(SimpleFacts{}, node);
        }
    }

    static void setField(const SimpleFacts& facts, LayoutNode& node) {
        node.kind = NodeKind::Field;
        node.field = facts.kind();
        node.minLength = facts.minLength;
        node.maxLength = facts.maxLength;
    }

    // Each use of a named complex type expands into its own child nodes, so the same type can
    // stand under elements with different names and occurrences.
    void compileComplexType(const xmlNode* complexType, LayoutNode& group) {
        group.kind = NodeKind::Group;
        compileContent(complexType, group);
    }

    // Sequences, choices and attributes of a complex type or of an extension.
    void compileContent(const xmlNode* parent, LayoutNode& group) {
        for (const xmlNode* child : xsdChildren(parent)) {
            if (isXsd(child, "sequence")) {
                compileSequence(child, group);
            } else if (isXsd(child, "choice")) {
                group.children.push_back(compileChoice(child));
            } else if (isXsd(child, "attribute")) {
                group.attributes.push_back(compileAttribute(child));
            } else if (isXsd(child, "complexContent")) {
                compileComplexContent(child, group);
            } else if (!isXsd(child, "anyAttribute")) {
                // An unsupported construct such as xs:all stops the compilation, as passing over
                // it would give a layout that silently lacks fields.
                fail("usa " + std::string(xmlText(child->name)) + ", que o leiaute não conhece");
            }
        }
    }

    // An extension holds its base type's content first, then its own.
    void compileComplexContent(const xmlNode* complexContent, LayoutNode& group) {
        for (const xmlNode* derivation : xsdChildren(complexContent)) {
            if (isXsd(derivation, "extension")) {
                const std::string base = ownName(derivation, attributeValue(derivation, "base"));
                compileContent(named(complexTypes_, base), group);
            } else if (!isXsd(derivation, "restriction")) {
                fail("usa " + std::string(xmlText(derivation->name)) + " em complexContent");
            }
            compileContent(derivation, group);
        }
    }

    void compileSequence(const xmlNode* sequence, LayoutNode& group) {
        for (const xmlNode* child : xsdChildren(sequence)) {
            if (isXsd(child, "element")) {
                // No result means a reference into another namespace, which leaves no trace in the
                // group.
                if (auto element = compileElement(child)) group.children.push_back(*element);
            } else if (isXsd(child, "choice")) {
                group.children.push_back(compileChoice(child));
            } else if (isXsd(child, "sequence")) {
                // A nested sequence has no name in the document, so its elements join the same
                // group in their order.
                compileSequence(child, group);
            } else if (!isXsd(child, "any")) {
                // A wildcard is passed over without a node; anything else that is unknown fails.
                fail("usa " + std::string(xmlText(child->name)) + " em uma sequência");
            }
        }
    }

    // The node has no name, since a choice does not appear in the document. Its occurrences are
    // those of the choice, and each alternative keeps its own.
    LayoutNode compileChoice(const xmlNode* choice) {
        LayoutNode node;
        node.kind = NodeKind::Choice;
        node.minOccurs = occurs(choice, "minOccurs");
        node.maxOccurs = occurs(choice, "maxOccurs");
        for (const xmlNode* child : xsdChildren(choice)) {
            // Alternatives are told apart by element name, so a sequence or nested choice inside a
            // choice is refused.
            if (!isXsd(child, "element")) fail("usa uma escolha entre grupos sem nome");
            if (auto element = compileElement(child)) node.children.push_back(*element);
        }
        return node;
    }

    LayoutNode compileAttribute(const xmlNode* declaration) {
        LayoutNode node;
        node.name = attributeValue(declaration, "name");
        // Attributes state "use" instead of minOccurs; anything but "required", including no
        // value, makes the attribute optional.
        node.minOccurs = attributeValue(declaration, "use") == "required" ? 1 : 0;
        node.description = firstDocumentation(declaration);
        compileType(declaration, node);
        return node;
    }

    // A restriction of a built-in type or of another simple type, narrowed by its facets.
    SimpleFacts simpleFacts(const xmlNode* simpleType) {
        if (const auto known = simpleFactsCache_.find(simpleType);
            known != simpleFactsCache_.end()) {
            return known->second;
        }
        SimpleFacts facts;
        if (const xmlNode* restriction = firstXsdChild(simpleType, "restriction")) {
            // The base must come first: the facets narrow its lengths, and its enumeration mark
            // and fraction digits carry over.
            facts = restrictionBase(restriction);
            applyFacets(restriction, facts);
        }
        simpleFactsCache_.emplace(simpleType, facts);
        return facts;
    }

    // XSD lets a restriction name its base or declare it inline; without a base attribute the
    // inline type is used.
    SimpleFacts restrictionBase(const xmlNode* restriction) {
        const std::string_view base = attributeValue(restriction, "base");
        if (base.empty()) {
            const xmlNode* inlineType = firstXsdChild(restriction, "simpleType");
            return inlineType ? simpleFacts(inlineType) : SimpleFacts{};
        }
        const QualifiedName name = qualifiedName(restriction, base);
        if (name.namespaceUri == xsdNamespace) {
            SimpleFacts facts;
            facts.base = builtinBase(name.localName);
            return facts;
        }
        return simpleFacts(named(simpleTypes_, ownName(restriction, base)));
    }

    // Lengths combine with the inherited ones: a base of 2 to 60 restricted by the pattern "\d{3}"
    // ends as 3 to 3, from max(2, 3) and min(60, 3).
    static void applyFacets(const xmlNode* restriction, SimpleFacts& facts) {
        std::optional<LengthRange> patterns;
        bool simplePatterns = true;
        for (const xmlNode* facet : xsdChildren(restriction)) {
            const std::string_view value = attributeValue(facet, "value");
            // Parsed for every facet but used by the numeric ones; for patterns and enumerations
            // the number is ignored.
            const int number = static_cast<int>(parseInteger(value).value_or(0));
            if (isXsd(facet, "length")) {
                facts.narrow(number, number);
            } else if (isXsd(facet, "minLength")) {
                facts.narrow(number, noLengthLimit);
            } else if (isXsd(facet, "maxLength") || isXsd(facet, "totalDigits")) {
                // The digit count serves as a maximum length, so totalDigits 14 gives at most 14.
                facts.narrow(0, number);
            } else if (isXsd(facet, "fractionDigits")) {
                facts.fractionDigits = number;
            } else if (isXsd(facet, "enumeration")) {
                facts.enumerated = true;
            } else if (isXsd(facet, "pattern")) {
                // The patterns of one restriction are alternatives.
                const auto range = patternLength(value);
                // One pattern that cannot be measured switches off narrowing by patterns for this
                // restriction, because as an alternative it may admit other lengths.
                simplePatterns = simplePatterns && range.has_value();
                if (range) {
                    patterns = patterns ? LengthRange{std::min(patterns->minimum, range->minimum),
                                                      std::max(patterns->maximum, range->maximum)}
                                        : *range;
                }
            }
        }
        // Applied once after the loop, because narrowing pattern by pattern would intersect
        // alternatives: "\d{8}" and "\d{14}" as two facets would end with minimum 14 and maximum 8
        // instead of 8 to 14.
        if (patterns && simplePatterns) facts.narrow(patterns->minimum, patterns->maximum);
    }

    std::filesystem::path file_;
    // Held by reference, so it must outlive the compiler; it also owns the included trees that the
    // maps point into.
    SchemaDocuments& documents_;
    std::string_view targetNamespace_;
    // Normalized paths of the included files already indexed for this schema.
    std::set<std::filesystem::path> indexed_;
    std::unordered_map<std::string, const xmlNode*> complexTypes_;
    std::unordered_map<std::string, const xmlNode*> simpleTypes_;
    std::unordered_map<std::string, const xmlNode*> elements_;
    // The key is the simpleType node itself, which also covers inline types that have no name.
    std::unordered_map<const xmlNode*, SimpleFacts> simpleFactsCache_;
};

// Binary mode hands the parser the bytes as stored, without newline translation.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw EeSocialException("Arquivo \r\n" + file.string() + "\r\nNão encontrado");
    }
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace

XmlDocPtr SchemaDocuments::parse(const std::filesystem::path& file) {
    const std::string text = fileText(file);
    XmlErrorLog errors;
    XmlDocPtr document = parseXml(text, errors);
    // Counted before the check, so a malformed file counts as parsed, while one that cannot be
    // opened has already thrown.
    ++parsedFileCount_;
    if (!document) {
        throw EeSocialException("Schema " + file.string() + " inválido:\r\n" + errors.text());
    }
    return document;
}

// The reference stays valid for the life of this object, as entries are not removed. When parse
// throws, nothing is stored and the next request reads the file again.
const xmlDoc& SchemaDocuments::shared(const std::filesystem::path& file) {
    const std::filesystem::path key = file.lexically_normal();
    auto found = shared_.find(key);
    if (found == shared_.end()) found = shared_.emplace(key, parse(key)).first;
    return *found->second;
}

// A new compiler for each schema keeps one schema's declarations out of the next; what carries
// over between calls is the documents object with its included files.
Layout compileLayout(const std::filesystem::path& schemaFile, SchemaDocuments& documents) {
    return SchemaCompiler(schemaFile, documents).compile();
}

}  // namespace esocial
