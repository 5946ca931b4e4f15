/*
 * Turns the service's answers into lines of text appended to a list the caller owns.
 * addRecordSendLines() writes the code and message first, then branches on acceptedCode(): a
 * refused batch gets its occurrences through addOccurrenceLines(), an accepted one its employer,
 * transmitter and reception data. Existing lines are kept.
 */
#include "screens/answer_lines.h"

#include <array>
#include <cstdio>

#include "esocial/answers/ret_envio_lote.h"
#include "esocial/model/common_groups.h"

namespace screens {

bool acceptedCode(int cdResposta) { return cdResposta == 201 || cdResposta == 202; }

std::string shownMoment(const esocial::DateTime& moment) {
    std::array<char, 32> text{};
    // The widths pad with zeros, so day 5, month 3, 2024 at 9:07:02 reads "05/03/2024 09:07:02".
    // snprintf never writes past the array, and the text it leaves ends with a null.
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

bool addRecordSendLines(std::vector<std::string>& lines, const esocial::TRetEnvioLote& answer) {
    // The empty line separates this answer from whatever the list already holds.
    lines.emplace_back();
    lines.push_back("Código Retorno: " + std::to_string(answer.status.cdResposta));
    lines.push_back("Mensagem: " + answer.status.descResposta);
    // Leaves before the reception block, so a refused batch shows no protocol or reception moment.
    if (!acceptedCode(answer.status.cdResposta)) {
        addOccurrenceLines(lines, answer.status.ocorrencias);
        return false;
    }
    const auto& reception = answer.dadosRecepcaoLote;
    lines.push_back("ideEmpregador");
    lines.push_back(" - TpInsc: " + esocial::tpInscCode(answer.ideEmpregador.tpInsc));
    lines.push_back(" - NrInsc: " + answer.ideEmpregador.nrInsc);
    lines.push_back("ideTransmissor");
    lines.push_back(" - TpInsc: " + esocial::tpInscCode(answer.ideTransmissor.tpInsc));
    lines.push_back(" - NrInsc: " + answer.ideTransmissor.nrInsc);
    lines.push_back("dadosRecepcaoLote");
    lines.push_back(" - dhRecepcao..............: " + shownMoment(reception.dhRecepcao));
    lines.push_back(" - versaoAplicativoRecepcao: " + reception.versaoAplicativoRecepcao);
    lines.push_back(" - protocoloEnvio..........: " + reception.protocoloEnvio);
    return true;
}

}  // namespace screens
