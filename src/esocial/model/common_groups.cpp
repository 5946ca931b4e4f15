/*
 * Turns enum values into the codes and group names that documents carry, and fills the
 * identification groups shared by events. The code functions depend on the declaration order of
 * the enums, while setIdeVinculo picks its fields from the event kind and the worker's category.
 */
#include "esocial/model/common_groups.h"

#include <algorithm>
#include <array>

namespace esocial {

std::string procEmiCode(TpProcEmi value) {
    // The list follows the order of TpProcEmi, since the ordinal is the index: peAplicGovEsocial,
    // ordinal 4, gives "8". A value beyond the list makes at() throw.
    static constexpr std::array<const char*, 7> codes{"1", "2", "3", "4", "8", "9", "22"};
    return codes.at(static_cast<std::size_t>(value));
}

std::string indRetifCode(TpIndRetif value) {
    return value == TpIndRetif::ireRetificacao ? "2" : "1";
}

std::string indApuracaoCode(TpIndApuracao value) {
    return value == TpIndApuracao::iapuAnual ? "2" : "1";
}

// Ordinals start at 0 and codes at 1, so tiCAEPF, ordinal 2, gives "3".
std::string tpInscCode(TpTpInsc value) { return std::to_string(static_cast<int>(value) + 1); }

std::string modoLancamentoGroup(TModoLancamento value) {
    switch (value) {
        case TModoLancamento::mlAlteracao: return "alteracao";
        case TModoLancamento::mlExclusao: return "exclusao";
        case TModoLancamento::mlInclusao: break;
    }
    return "inclusao";
}

namespace {

// Categories of workers without an employment contract.
constexpr std::array<int, 28> categoriesWithoutContract{
    201, 202, 304, 305, 308, 311, 313, 401, 410, 501, 701, 711, 712, 721,
    722, 723, 731, 734, 738, 741, 751, 761, 771, 781, 901, 902, 903, 904};

}  // namespace

void setIdeVinculo(ValueGroup& ideVinculo, const TIdeVinculo& values, TTipoEvento kind) {
    ideVinculo.set("cpfTrab", values.cpfTrab);
    if (kind != TTipoEvento::teS2231) ideVinculo.set("nisTrab", values.nisTrab);
    // codCateg decides this even in S-2206, where it is not written, so callers must fill it there
    // too: with 701, S-2206 gets only cpfTrab and nisTrab.
    const bool withoutContract =
        std::find(categoriesWithoutContract.begin(), categoriesWithoutContract.end(),
                  values.codCateg) != categoriesWithoutContract.end();
    if (!(kind == TTipoEvento::teS2206 && withoutContract)) {
        ideVinculo.set("matricula", values.matricula);
    }
    if (kind != TTipoEvento::teS2206 && kind != TTipoEvento::teS2231 &&
        kind != TTipoEvento::teS2299) {
        ideVinculo.set("codCateg", static_cast<std::int64_t>(values.codCateg));
    }
}

void setIdeTrabalhador(ValueGroup& ideTrabalhador, const TIdeTrabalhador& values) {
    ideTrabalhador.set("cpfTrab", values.cpfTrab);
}

void setIdePeriodo(ValueGroup& period, const TIdePeriodo& values) {
    period.set("iniValid", values.iniValid);
    period.set("fimValid", values.fimValid);
}

}  // namespace esocial
