/*
 * Writes a ValueGroup as XML by walking the layout, so elements come out in the layout's order
 * whatever order the values were set in. Groups without content are skipped unless required, and a
 * choice writes its first alternative that holds something. A field that still has the text it was
 * read with is written from that text, others from their typed value. Values the layout does not
 * declare are passed over by the writing functions; firstUnknownPath is the way to detect them
 * beforehand.
 */
#include "esocial/layout/layout_writer.h"

#include <algorithm>
#include <unordered_map>

namespace esocial {

namespace {

// Alert descriptions of the lists that eSocial's own wording names; other lists are
// "Lista de " + group name.
std::string listDescription(const std::string& group) {
    static const std::unordered_map<std::string_view, std::string_view> descriptions = {
        {"dependente", "Lista de Dependentes"},
        {"filiacaoSindical", "Lista de Filiação Sindical"},
        {"horario", "Lista de Diárias do Horário Contatual"},
        {"ideTrabSubstituido", "Lista de Trabalhadores Substituido"},
        {"procJudTrab", "Lista de Processos Judiciais"},
        {"detOper", "Lista de Detalhamento de valores"},
        {"detPlano", "Lista de Informações do Dependentes"},
        {"nfs", "Lista de Notas Fiscais"},
        {"remunOutrEmpr", "Lista de Informações de Remuneração"},
        {"ideEstabLot", "Lista de Identificação de Estabecimentos/Lotação"},
        {"observacoes", "Lista de Observações"},
        {"treiCap",
         "Treinamentos, capacitações, exercícios simulados, autorizações ou outras anotações"},
        {"ideAdv", "Identificação dos advogados"},
        {"infoInterm", "Informações relativas ao trabalho intermitente"}};
    const auto found = descriptions.find(group);
    return found == descriptions.end() ? "Lista de " + group : std::string(found->second);
}

int occurrenceOf(const LayoutNode& node) {
    return node.isRequired() ? occurrenceRequired : occurrenceOptional;
}

// Declared ahead because the two functions call each other, one for a group's items and one for an
// item's children.
bool holdsLayoutValue(const LayoutNode& node, const ValueGroup& values);

// Whether the values hold something for this child of a group.
bool childHoldsValue(const LayoutNode& child, const ValueGroup& values) {
    switch (child.kind) {
        case NodeKind::Field:
            // Text that was read counts even when it is empty, so an element that stood empty in
            // the document is written again.
            return values.documentText(child.name) != nullptr ||
                   holdsValue(values.value(child.name));
        case NodeKind::Choice:
            // A choice has no name of its own, so its alternatives are looked up in the same
            // values as the choice.
            return std::ranges::any_of(child.children, [&](const LayoutNode& alternative) {
                return childHoldsValue(alternative, values);
            });
        case NodeKind::Group:
            break;
    }
    // Items that hold nothing at any depth do not count, so a list of empty items is the same as
    // no list.
    return std::ranges::any_of(values.items(child.name), [&](const ValueGroup& item) {
        return holdsLayoutValue(child, item);
    });
}

// Whether a group's values hold something its layout declares.
bool holdsLayoutValue(const LayoutNode& node, const ValueGroup& values) {
    const auto holds = [&](const LayoutNode& child) { return childHoldsValue(child, values); };
    return std::ranges::any_of(node.attributes, holds) || std::ranges::any_of(node.children, holds);
}

void writeGroupItems(const LayoutNode& node, const std::vector<ValueGroup>& items,
                     TGerador& gerador) {
    // Counts the items actually written: of three items with one empty, two are written and two
    // are checked against maxOccurs.
    int written = 0;
    for (const ValueGroup& item : items) {
        if (!holdsLayoutValue(node, item)) continue;
        writeLayoutElement(node, item, gerador);
        ++written;
    }
    // A required group without content is still written once with no values, so that its required
    // fields reach the generator as missing instead of vanishing along with the group.
    if (written == 0 && node.isRequired()) {
        writeLayoutElement(node, ValueGroup(), gerador);
        return;
    }
    gerador.CheckOccurrences(node.name, written, node.maxOccurs, listDescription(node.name));
}

void writeChild(const LayoutNode& child, const ValueGroup& values, TGerador& gerador) {
    switch (child.kind) {
        case NodeKind::Field:
            // Text from a read document takes precedence over the typed value and carries no
            // occurrence flag, since its presence is already settled.
            if (const std::string* read = values.documentText(child.name)) {
                gerador.WriteDocumentField(child.field, child.name, child.minLength,
                                           child.maxLength, *read, child.description);
            } else {
                gerador.WriteField(child.field, {}, child.name, child.minLength, child.maxLength,
                                   occurrenceOf(child), values.value(child.name),
                                   child.description);
            }
            return;
        case NodeKind::Choice:
            // When values exist for several alternatives, the first in layout order is written and
            // the rest are ignored. With none, nothing is written.
            for (const LayoutNode& alternative : child.children) {
                if (childHoldsValue(alternative, values)) {
                    writeChild(alternative, values, gerador);
                    return;
                }
            }
            return;
        case NodeKind::Group:
            writeGroupItems(child, values.items(child.name), gerador);
    }
}

}  // namespace

// Attributes are left out here, because they belong to the start tag that writeLayoutElement
// builds.
void writeLayoutContent(const LayoutNode& element, const ValueGroup& values, TGerador& gerador) {
    for (const LayoutNode& child : element.children) writeChild(child, values, gerador);
}

// Attributes must be gathered before OpenGroup, as they are part of the tag text passed to it.
// They are appended exactly as the generator returns them, so any blank before them has to come
// from there.
void writeLayoutElement(const LayoutNode& element, const ValueGroup& values, TGerador& gerador) {
    std::string startTag = element.name;
    for (const LayoutNode& attribute : element.attributes) {
        const std::string* read = values.documentText(attribute.name);
        startTag +=
            read ? gerador.DocumentAttributeText(attribute.field, attribute.name,
                                                 attribute.minLength, attribute.maxLength, *read,
                                                 attribute.description)
                 : gerador.AttributeText(attribute.field, attribute.name, attribute.minLength,
                                         attribute.maxLength, occurrenceOf(attribute),
                                         values.value(attribute.name), attribute.description);
    }
    gerador.OpenGroup(startTag);
    writeLayoutContent(element, values, gerador);
    // The leading slash turns the same call into the end tag.
    gerador.OpenGroup("/" + element.name);
}

// Takes a path relative to the element, without its name. For "a/b" it finds a, then looks for b
// below it; a step that is not found ends the loop with a null node. An empty path means the
// element itself and is known.
bool isKnownPath(const LayoutNode& element, std::string_view path) {
    const LayoutNode* node = &element;
    while (node != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        node = node->find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node != nullptr;
}

// A path counts as known when at least one of the layouts declares it, so with no layouts the
// first value is already unknown. The result is empty when every value has its place.
std::optional<std::string> firstUnknownPath(const ValueGroup& body,
                                            std::span<const Layout* const> layouts) {
    std::optional<std::string> unknown;
    body.forEachValuePath([&](const std::string& path) {
        // The lambda has no way to end the iteration, so it ignores the remaining paths once one
        // is found.
        if (unknown) return;
        const bool known = std::ranges::any_of(
            layouts, [&](const Layout* layout) { return isKnownPath(layout->root(), path); });
        if (!known) unknown = path;
    });
    return unknown;
}

}  // namespace esocial
