#include "screens/answer_lines.h"

#include <array>
#include <cstdio>

namespace screens {

bool acceptedCode(int cdResposta) { return cdResposta == 201 || cdResposta == 202; }

std::string shownMoment(const esocial::DateTime& moment) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d:%02d", moment.date.day,
                  moment.date.month, moment.date.year, moment.hour, moment.minute, moment.second);
    return text.data();
}

void addOccurrenceLines(std::vector<std::string>& lines,
                        const esocial::TOcorrenciasCollection& occurrences) {
    for (std::size_t n = 0; n < occurrences.size(); ++n) {
        const auto& occurrence = occurrences[n];
        lines.push_back(" Ocorrencia " + std::to_string(n));
        lines.push_back("   Código.....: " + std::to_string(occurrence.codigo));
        lines.push_back("   Descrição..: " + occurrence.descricao);
        lines.push_back("   Tipo.......: " + std::to_string(occurrence.tipo));
        lines.push_back("   Localização: " + occurrence.localizacao);
    }
}

}  // namespace screens
