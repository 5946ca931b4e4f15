/*
 * Collects warnings on an event as lines of text and shortens over-long values from the left.
 * Lengths count UTF-8 characters, so a cut cannot split an accented letter.
 */
#include "builders/builder_alerts.h"

#include <algorithm>
#include <string>

#include "builders/conversions.h"

namespace builders {

namespace {

// Bytes of the form 10xxxxxx continue a character, so only the other bytes are counted.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// For "12345" and 3 the range starts at character 5 - 3 + 1 = 3, giving "345".
std::string lastCharacters(std::string_view text, std::size_t characters) {
    const std::size_t count = characterCount(text);
    if (count <= characters) return std::string(text);
    return characterRange(text, count - characters + 1, characters);
}

}  // namespace

void addBuilderAlert(esocial::TeSocialEvento& event, std::string_view tag,
                     std::string_view message) {
    if (!event.TextoAlertas.empty()) event.TextoAlertas += "\r\n";
    event.TextoAlertas += std::string(tag) + ": " + std::string(message);
}

std::string lastCharactersWithAlert(esocial::TeSocialEvento& event, std::string_view tag,
                                    std::string_view column, std::string_view text,
                                    std::size_t characters) {
    std::string kept = lastCharacters(text, characters);
    // The kept text is a suffix, so the byte sizes give the cut part: with 3 characters, "00123"
    // loses "00" silently, while "10123" loses "10" and raises an alert.
    const std::string_view dropped = text.substr(0, text.size() - kept.size());
    // Leading zeros cut off leave the same number.
    if (dropped.find_first_not_of('0') != std::string_view::npos) {
        addBuilderAlert(event, std::string(tag) + " (" + std::string(column) + ")",
                        "o valor \"" + std::string(text) + "\" tem mais de " +
                            std::to_string(characters) + " caracteres e será enviado como \"" +
                            kept + "\".");
    }
    return kept;
}

}  // namespace builders
