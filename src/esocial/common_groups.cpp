/*
 * Gives the texts eSocial documents use for the model's enum values.
 */
#include "esocial/common_groups.h"

#include <array>

namespace esocial {

std::string procEmiCode(TpProcEmi value) {
    // Indexed by the enum's value, and the codes have gaps: value 4 gives "8", not "5". A value
    // past 6 throws.
    static constexpr std::array<const char*, 7> codes{"1", "2", "3", "4", "8", "9", "22"};
    return codes.at(static_cast<std::size_t>(value));
}

std::string indRetifCode(TpIndRetif value) {
    return value == TpIndRetif::ireRetificacao ? "2" : "1";
}

std::string indApuracaoCode(TpIndApuracao value) {
    return value == TpIndApuracao::iapuAnual ? "2" : "1";
}

// Relies on the enum counting from 0 without gaps: value 0 gives "1".
std::string tpInscCode(TpTpInsc value) { return std::to_string(static_cast<int>(value) + 1); }

std::string modoLancamentoGroup(TModoLancamento value) {
    switch (value) {
        case TModoLancamento::mlAlteracao: return "alteracao";
        case TModoLancamento::mlExclusao: return "exclusao";
        case TModoLancamento::mlInclusao: break;
    }
    return "inclusao";
}

}  // namespace esocial
