/*
 * Builds an XML document as one growing string and gathers alerts about its fields beside it. A
 * value goes through checkedText, which formats it, checks its size and filters it, and then
 * becomes an element or an attribute; text from a document read back takes the shorter path
 * through checkedDocumentText. The stack of open groups drives both the indentation and the levels
 * shown in alerts, so groups must be opened and closed in document order. A failed check adds an
 * alert and leaves the output as it would have been.
 */
#include "esocial/layout/gerador.h"

#include <utility>

#include "esocial/layout/text_filter.h"

namespace esocial {

namespace {

constexpr std::string_view lineBreak = "\r\n";
constexpr int blanksPerLevel = 3;

// The views must outlive the call to replacePlaceholders, and name must not be empty, or the scan
// would match without moving on.
struct Placeholder {
    std::string_view name;
    std::string_view text;
};

// Replaces the placeholders of a format in one pass, so that a value holding a placeholder's
// name is never replaced again.
std::string replacePlaceholders(std::string_view format,
                                std::initializer_list<Placeholder> placeholders) {
    std::string result;
    for (std::size_t position = 0; position < format.size();) {
        bool replaced = false;
        // The first match in list order wins. Near the end of the format substr returns fewer
        // characters, which cannot equal a longer name, so the rest is copied as it is.
        for (const Placeholder& placeholder : placeholders) {
            if (format.substr(position, placeholder.name.size()) == placeholder.name) {
                result += placeholder.text;
                position += placeholder.name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) result += format[position++];
    }
    return result;
}

// An empty result means the size is fine, and AddAlert drops it. The minimum is not applied to an
// empty field, so an optional field left out raises no alert for being short.
std::string sizeMessage(const FieldText& field, int minLength, int maxLength) {
    const auto length = characterCount(field.text);
    std::string message;
    if (!field.empty && length < static_cast<std::size_t>(minLength)) {
        message = "Tamanho menor que o mínimo permitido";
    }
    if (length > static_cast<std::size_t>(maxLength)) {
        message = "Tamanho maior que o máximo permitido";
    }
    if (!message.empty() && !field.empty) message += " [" + field.text + "]";
    return message;
}

struct TextLengths {
    int minimum;
    int maximum;
};

// Lengths of decimals count digits; the written text also holds the point.
TextLengths textLengths(FieldKind kind, int minLength, int maxLength) {
    if (kind.value != ValueKind::Decimal) return {minLength, maxLength};
    // A decimal of 3 to 14 digits may take 4 to 15 characters. The no-limit mark stays untouched,
    // since adding 1 would turn it into another number.
    return {minLength + 1, maxLength == noLengthLimit ? maxLength : maxLength + 1};
}

}  // namespace

TGerador::TGerador(TGeradorOpcoes opcoes) : opcoes_(std::move(opcoes)) {}

// Must be called before anything else is written, as XML allows the declaration only at the very
// start.
void TGerador::WriteDeclaration() {
    arquivoFormatoXML_ += R"(<?xml version="1.0" encoding="UTF-8"?>)";
    if (opcoes_.IdentarXML) arquivoFormatoXML_ += lineBreak;
}

// The indentation comes from the stack as it stands at the call: with two groups open, the element
// gets 6 blanks.
void TGerador::writeLine(std::string_view element) {
    if (opcoes_.IdentarXML) {
        arquivoFormatoXML_.append(static_cast<std::size_t>(blanksPerLevel) * openGroups_.size(),
                                  ' ');
    }
    arquivoFormatoXML_ += element;
    if (opcoes_.IdentarXML) arquivoFormatoXML_ += lineBreak;
}

void TGerador::OpenGroup(std::string_view groupText) {
    const std::string element = "<" + std::string(groupText) + ">";
    if (groupText.starts_with('/')) {
        // The group is popped before its end tag is written, and pushed only after its start tag,
        // so both tags get the same indentation. The popped name is not compared with groupText;
        // callers must close groups in the reverse order of opening.
        if (!openGroups_.empty()) openGroups_.pop_back();
        writeLine(element);
        return;
    }
    writeLine(element);
    openGroups_.emplace_back(groupText);
}

void TGerador::checkSize(std::string_view identifier, std::string_view tag,
                         std::string_view description, const FieldText& field, int minLength,
                         int maxLength, bool required) {
    // A required field whose minimum is 0 may be empty: it falls to sizeMessage, which finds
    // nothing to report.
    if (required && field.empty && minLength > 0) {
        AddAlert(identifier, tag, description, "Nenhum valor informado");
    } else {
        AddAlert(identifier, tag, description, sizeMessage(field, minLength, maxLength));
    }
}

std::optional<std::string> TGerador::checkedText(FieldKind kind, std::string_view identifier,
                                                 std::string_view tag, int minLength, int maxLength,
                                                 int occurrence, const FieldValue& value,
                                                 std::string_view description) {
    if (occurrence < 0) return std::nullopt;
    const TextLengths lengths = textLengths(kind, minLength, maxLength);
    const bool required = occurrence >= occurrenceRequired;
    // The adjusted minimum is also the padding width, so a decimal is padded with its point
    // counted in. The size check then sees the text before filtering, and its lengths are those of
    // the value itself.
    const FieldText field = makeFieldText(kind, value, lengths.minimum, required);
    checkSize(identifier, tag, description, field, lengths.minimum, lengths.maximum, required);
    // An empty text and no text differ: the first makes WriteField write an empty element, the
    // second makes it write nothing.
    if (field.empty) return required ? std::optional<std::string>("") : std::nullopt;
    return filterText(field.text, {opcoes_.RetirarAcentos, opcoes_.RetirarEspacos});
}

void TGerador::writeElement(std::string_view tag, std::string_view text) {
    const std::string name(tag);
    if (text.empty()) {
        writeLine(opcoes_.TagVaziaNoFormatoResumido ? "<" + name + "/>"
                                                    : "<" + name + "></" + name + ">");
    } else {
        writeLine("<" + name + ">" + std::string(text) + "</" + name + ">");
    }
}

void TGerador::WriteField(FieldKind kind, std::string_view identifier, std::string_view tag,
                          int minLength, int maxLength, int occurrence, const FieldValue& value,
                          std::string_view description) {
    const auto text =
        checkedText(kind, identifier, tag, minLength, maxLength, occurrence, value, description);
    if (text) writeElement(tag, *text);
}

// The leading blank lets results be joined straight after a group's name in the text given to
// OpenGroup. Called before that, its alerts list only the groups around the new one.
std::string TGerador::AttributeText(FieldKind kind, std::string_view tag, int minLength,
                                    int maxLength, int occurrence, const FieldValue& value,
                                    std::string_view description) {
    const auto text =
        checkedText(kind, {}, tag, minLength, maxLength, occurrence, value, description);
    return text ? " " + std::string(tag) + "=\"" + *text + "\"" : std::string();
}

std::string TGerador::checkedDocumentText(FieldKind kind, std::string_view tag, int minLength,
                                          int maxLength, std::string_view text,
                                          std::string_view description) {
    const TextLengths lengths = textLengths(kind, minLength, maxLength);
    // Passed as required because the field was present in the document: an empty text raises an
    // alert when the minimum is above 0, even if the layout makes the field optional.
    checkSize({}, tag, description, {std::string(text), text.empty()}, lengths.minimum,
              lengths.maximum, true);
    return escapeXml(text);
}

void TGerador::WriteDocumentField(FieldKind kind, std::string_view tag, int minLength,
                                  int maxLength, std::string_view text,
                                  std::string_view description) {
    writeElement(tag, checkedDocumentText(kind, tag, minLength, maxLength, text, description));
}

std::string TGerador::DocumentAttributeText(FieldKind kind, std::string_view tag, int minLength,
                                            int maxLength, std::string_view text,
                                            std::string_view description) {
    return " " + std::string(tag) + "=\"" +
           checkedDocumentText(kind, tag, minLength, maxLength, text, description) + "\"";
}

void TGerador::AddAlert(std::string_view identifier, std::string_view tag,
                        std::string_view description, std::string_view message) {
    if (trimBlanks(message).empty()) return;
    std::string levels;
    // Groups are listed from the outermost inwards with the full text they were opened with,
    // attributes included.
    for (const std::string& group : openGroups_) levels += "<" + group + ">";
    listaDeAlertas_.push_back(
        replacePlaceholders(opcoes_.FormatoAlerta, {{"%TAGNIVEL%", levels},
                                                    {"%TAG%", tag},
                                                    {"%ID%", identifier},
                                                    {"%MSG%", message},
                                                    {"%DESCRICAO%", trimBlanks(description)}}));
}

void TGerador::CheckOccurrences(std::string_view tag, int count, int limit,
                                std::string_view description) {
    // A count equal to the limit passes, and a limit of `unbounded`, the largest int, cannot be
    // exceeded.
    if (count <= limit) return;
    AddAlert(
        {}, tag, description,
        "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(limit));
}

}  // namespace esocial
