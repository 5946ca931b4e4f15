#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esocial/answers/answer_fields.h"
#include "esocial/model/date_time.h"
#include "esocial/model/value_tree.h"
#include "esocial/xml/xml_handles.h"

namespace esocial {

// A group of an answer document, the one reading mechanism of every answer reader. A group is
// found by its exact name anywhere below the group that holds it, so wrappers between levels
// (the retornoEvento around an event's eSocial) need no naming; a field is found by its name in
// any letter case, as the services have not always agreed on it. An absent group is empty: it
// finds nothing and every field in it reads as empty.
class AnswerGroup {
  public:
    AnswerGroup() = default;
    explicit AnswerGroup(const xmlNode* element) : element_(element) {}

    explicit operator bool() const { return element_ != nullptr; }

    // The first group of that name below this one.
    AnswerGroup group(std::string_view name) const;
    // That group and the groups of the same name that follow it beside it: a repeated group.
    std::vector<AnswerGroup> items(std::string_view name) const;

    // The text of the field, blanks around it removed.
    std::string text(std::string_view field) const;
    // The field converted (see answer_fields.h); a value that cannot be converted stops the
    // reading with an error that names the field.
    template <typename Integer>
    Integer integer(std::string_view field) const {
        return converted(field, answerInteger<Integer>);
    }
    Date date(std::string_view field) const;
    DateTime dateTime(std::string_view field) const;
    // An attribute of this group's element, blanks around it removed.
    std::string attribute(std::string_view name) const;
    // The namespace of this group's element.
    std::string_view namespaceUri() const;

    // The documents this group wraps (a totalizer, a downloaded event), each a whole document.
    std::string wrappedDocument() const;
    // Everything below this group as values, each the text the document holds.
    void readValues(ValueGroup& values) const;

  private:
    template <typename Convert>
    auto converted(std::string_view field, Convert convert) const {
        const std::string value = text(field);
        try {
            return convert(value);
        } catch (const AnswerFormatError& error) {
            throw AnswerFormatError(std::string(error.what()) + " (campo " + std::string(field) +
                                    ")");
        }
    }

    const xmlNode* element_ = nullptr;
};

// What reading an answer gave: whether it was read to the end and, when not, why.
struct AnswerReading {
    bool read = false;
    std::string failure;
};

// Reads an answer: finds the element rootName anywhere in the text, which may be the bare answer
// document, one with its XML declaration or a whole SOAP answer, and passes it to read. Not read
// when the text is not well formed, holds no such element or read meets a value it cannot
// convert (what read filled before stays); the parser never loads a DTD, an external entity or
// anything from the network.
AnswerReading readAnswer(std::string_view text, std::string_view rootName,
                         const std::function<void(const AnswerGroup& root)>& read);

// What the readers of the services' answers share: the text they read and why their last reading
// failed.
class AnswerReader {
  public:
    const std::string& Retorno() const { return retorno_; }
    // Empty when the last ReadAnswer read the answer to the end.
    const std::string& failure() const { return failure_; }

  protected:
    explicit AnswerReader(std::string retorno) : retorno_(std::move(retorno)) {}

    // readAnswer on the reader's text, keeping the reason of a failure.
    bool readRoot(std::string_view rootName,
                  const std::function<void(const AnswerGroup& root)>& read);

  private:
    std::string retorno_;
    std::string failure_;
};

// Whether the text holds an element of that name: which answer a saved document is.
bool holdsAnswerElement(std::string_view text, std::string_view rootName);

}  // namespace esocial
