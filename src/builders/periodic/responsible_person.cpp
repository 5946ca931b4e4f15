/*
 * Looks up the company's contact row and writes it into an event as the responsible person. The
 * lookup hands over an optional record, so the fill also runs without a row and then sets empty
 * texts. The CPF is cut by position, and digits lost in the cut raise an alert without stopping
 * the fill.
 */
#include "builders/periodic/responsible_person.h"

#include <array>

#include "builders/builder_alerts.h"
#include "builders/conversions.h"

namespace builders {

namespace {

struct CharacterRange {
    std::size_t first;
    std::size_t count;
};
// Positions count from 1 and skip 4, 8 and 12, the mask's separators. The cut and the check for
// dropped digits share this table, so they stay consistent.
constexpr std::array<CharacterRange, 4> cpfMaskDigits{{{1, 3}, {5, 3}, {9, 3}, {13, 2}}};

bool keptByMask(std::size_t position) {
    for (const CharacterRange& range : cpfMaskDigits) {
        if (position >= range.first && position < range.first + range.count) return true;
    }
    return false;
}

}  // namespace

MaskedCpf cutMaskedCpf(std::string_view masked) {
    MaskedCpf cpf;
    for (const CharacterRange& range : cpfMaskDigits) {
        cpf.digits += characterRange(masked, range.first, range.count);
    }
    // Runs until a position yields no character. An unmasked "12345678901" gives digits
    // "123567901" and dropped digits "48", from positions 4 and 8.
    for (std::size_t position = 1;; ++position) {
        const std::string character = characterRange(masked, position, 1);
        if (character.empty()) break;
        const bool significantDigit =
            character.size() == 1 && character[0] >= '1' && character[0] <= '9';
        if (significantDigit && !keptByMask(position)) cpf.droppedDigits += character;
    }
    return cpf;
}

std::optional<payroll::Record> companyContact(payroll::PayrollSession& session,
                                              const BuildContext& context) {
    return payroll::Query(session,
                          "SELECT E_NOC, E_CIC, E_DDD, E_TEL, E_EMAIL FROM CTBEMPR2 "
                          "WHERE E_CO = :company")
        .bind(context.companyCode)
        .first();
}

void fillResponsiblePerson(esocial::TeSocialEvento& event,
                           const std::optional<payroll::Record>& contact) {
    const auto column = [&](std::string_view name) {
        return contact ? trimmed(contact->text(name)) : std::string();
    };
    // Untrimmed, unlike the other columns, because the cut counts positions from the first stored
    // character.
    const std::string cic = contact ? contact->text("E_CIC") : std::string();
    const MaskedCpf cpf = cutMaskedCpf(cic);
    if (!cpf.droppedDigits.empty()) {
        addBuilderAlert(event, "cpfResp",
                        "o CPF do responsável (E_CIC) \"" + cic +
                            "\" não está na máscara 999.999.999-99; enviado \"" + cpf.digits +
                            "\", sem os dígitos " + cpf.droppedDigits);
    }
    event.body()
        .group("ideRespInf")
        .set("nmResp", column("E_NOC"))
        .set("cpfResp", cpf.digits)
        .set("telefone", column("E_DDD") + column("E_TEL"))
        .set("email", column("E_EMAIL"));
}

}  // namespace builders
