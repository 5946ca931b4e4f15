/*
 * Turns the stored qualification rows into the printed lines of the inconsistency report. Each
 * row's cells yield two composed texts, one from the result fields and one from the guidance
 * codes, while the identification cells are copied as they are. Every stored row gives a line,
 * even one without problems, whose two texts are then a single blank.
 */
#include "screens/qualification_report.h"

#include <array>

#include "screens/qualification_table.h"

namespace screens {

namespace {

// "EVENTO"'s text of each result from NIS_INV to CPF_DN.
constexpr std::array<std::string_view, CpfDn - firstResultField + 1> eventTexts{
    "NIS Inválido ",
    "CPF Inválido ",
    "NOME Inválido ",
    "DATA DE NASCIMENTO Inválida ",
    "NIS Inconsistente ",
    "DATA DE NASCIMENTO Divergente da existente no CNIS ",
    "Óbito no CNIS ",
    "CPF Divergente do existente no CNIS ",
    "CPF Não preenchido no CNIS ",
    "CPF Não consta no cadastro CPF ",
    "CPF Nulo no cadastro CPF ",
    "CPF Cancelado no cadastro CPF ",
    "CPF Suspenso no cadastro CPF ",
    "DATA NASCIMENTO Divergente da existente no cadastro CPF ",
};

// Characters first to last (from 1) of UTF-8 text, or what it has of them.
std::string characters(const std::string& text, std::size_t first, std::size_t last) {
    std::string taken;
    std::size_t character = 0;
    for (const char byte : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and do not advance the count, so an
        // accented letter counts as one character.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++character;
        // The break comes at the first byte of the character after last, so the final character
        // keeps all its bytes.
        if (character > last) break;
        if (character >= first) taken += byte;
    }
    return taken;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string qualificationEvento(const QualificationCells& cells) {
    std::string evento = " ";
    // The texts are indexed by distance from firstResultField, so their order must follow the
    // field order. The loop stops before CPF_NOME, whose text comes from the cell itself.
    for (std::size_t field = firstResultField; field <= CpfDn; ++field) {
        if (signalsProblem(cells[field])) evento += eventTexts[field - firstResultField];
    }
    // Cutting by characters rather than bytes keeps accents in the name from shifting the range or
    // being split. A cell shorter than five characters adds only the two blanks.
    if (signalsProblem(cells[CpfNome])) evento += trimmed(characters(cells[CpfNome], 5, 69)) + "  ";
    return evento;
}

std::string qualificationProvidencias(const QualificationCells& cells) {
    std::string providencias = " ";
    // Only the first character is the code, and an empty cell matches nothing. The CPF guidance is
    // independent of the NIS one, so both can appear, CPF first.
    if (cells[OrientCpf].starts_with('1')) {
        providencias += "Procurar conveniadas da RFB: Correios, Bando do Brasil ou CEF ";
    }
    const std::string& nis = cells[OrientNis];
    // The NIS codes exclude one another, and a code outside 1 to 3 adds no text.
    if (nis.starts_with('1')) {
        providencias += "Atualizar NIS no INSS\nLigar 135 para agendar atendimento ";
    } else if (nis.starts_with('2')) {
        providencias +=
            "Atualizar o Cadastro NIS da CEF\nUtilizar Cadastro NIS Empresa pelo Conectividade "
            "ou agência da CEF ";
    } else if (nis.starts_with('3')) {
        providencias += "Atualizar o Cadastro NIS em Agência do Banco do Brasil ";
    }
    return providencias;
}

std::vector<QualificationReportLine> qualificationReportLines(payroll::PayrollSession& session,
                                                              const std::string& companyCode) {
    std::vector<QualificationReportLine> lines;
    for (const QualificationCells& cells : storedQualification(session, companyCode)) {
        // The values fill QualificationReportLine by position, so they must stay in the order of
        // its members.
        lines.push_back({cells[Cpf], cells[Nis], cells[Nome], cells[DtNasc],
                         qualificationEvento(cells), qualificationProvidencias(cells)});
    }
    return lines;
}

}  // namespace screens
