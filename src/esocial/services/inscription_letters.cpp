/*
 * Finds out whether letters in inscription numbers are the sole reason a document failed its
 * schema. A copy gets zeros for the letters inside its nrInsc elements and is validated again; if
 * it passes, the first lettered number goes into the exception. The caller's document stays
 * unchanged.
 */
#include "esocial/services/inscription_letters.h"

#include <algorithm>
#include <string>

#include "esocial/esocial_exception.h"
#include "esocial/model/inscription.h"

namespace esocial {

namespace {

constexpr std::string_view numberStart = "<nrInsc>";
constexpr std::string_view numberEnd = "</nrInsc>";

// The document with digits for the letters of its inscription numbers, and the first number
// that had letters (empty when none had).
struct DigitsForLetters {
    std::string document;
    std::string firstLettered;
};

// Searches plain text, so only tags spelled exactly like the two constants are found. Each letter
// becomes one zero, which keeps the length: 12ABC34501DE35 turns into 12000345010035.
DigitsForLetters withDigitsForLetters(std::string_view document) {
    DigitsForLetters result{std::string(document), {}};
    std::string& text = result.document;
    for (auto start = text.find(numberStart); start != std::string::npos;
         start = text.find(numberStart, start)) {
        start += numberStart.size();
        const auto end = text.find(numberEnd, start);
        if (end == std::string::npos) break;
        const auto number = text.begin() + static_cast<std::ptrdiff_t>(start);
        const auto numberEnds = text.begin() + static_cast<std::ptrdiff_t>(end);
        if (hasLetters({number, numberEnds})) {
            // Must come before the replacement, which overwrites the letters to be reported.
            if (result.firstLettered.empty()) result.firstLettered.assign(number, numberEnds);
            std::replace_if(number, numberEnds, [](char c) { return hasLetters({&c, 1}); }, '0');
        }
        start = end;
    }
    return result;
}

}  // namespace

void refuseLettersTheSchemaDoesNotTake(SchemaValidator& validator,
                                       const std::filesystem::path& schemaFile,
                                       std::string_view document, std::string_view subject) {
    const DigitsForLetters digits = withDigitsForLetters(document);
    // Without letters the second validation is skipped. A copy that still fails has some other
    // fault, which is left to the caller.
    if (digits.firstLettered.empty() || !validator.validate(digits.document, schemaFile)) return;
    throw EeSocialException(
        std::string(subject) + " não foi enviado: o esquema de comunicação " +
        schemaFile.filename().string() + " da pasta de esquemas (" +
        schemaFile.parent_path().string() +
        ") aceita somente dígitos no número de inscrição, e o CNPJ alfanumérico " +
        digits.firstLettered +
        " tem letras. Um CNPJ alfanumérico só pode ser enviado quando a pasta de esquemas tiver "
        "um esquema de comunicação que aceite letras.");
}

}  // namespace esocial
