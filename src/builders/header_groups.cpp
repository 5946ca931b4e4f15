/*
 * Fills the identification groups that built events share and stores the operation data of table
 * events. fillTableHeader must run before setOperationData, because the first sets the
 * ModoLancamento that the second reads.
 */
#include "builders/header_groups.h"

namespace builders {

void fillIdeEvento(esocial::TIdeEvento& ideEvento) {
    ideEvento.procEmi = esocial::TpProcEmi::peAplicEmpregador;
    ideEvento.verProc = "1.0";
}

void fillIdeEvento(esocial::TIdeEvento2& ideEvento) {
    // The cast selects the base overload; without it the call would resolve to this same function
    // and recurse without end.
    fillIdeEvento(static_cast<esocial::TIdeEvento&>(ideEvento));
    ideEvento.indRetif = esocial::TpIndRetif::ireOriginal;
}

void fillIdeEmpregador(esocial::TIdeEmpregador& ideEmpregador, const BuildContext& context) {
    ideEmpregador.tpInsc = esocial::TpTpInsc::tiCNPJ;
    ideEmpregador.nrInsc = context.employerNumber;
}

void fillTableHeader(esocial::TEventoTabela& event, const BuildContext& context) {
    fillHeader(event, context);
    event.ModoLancamento = GetTipoOperacao(context);
}

void setOperationData(esocial::TEventoTabela& event, esocial::ValueGroup data,
                      std::string_view identification) {
    if (event.ModoLancamento != esocial::TModoLancamento::mlExclusao) {
        event.operacao() = std::move(data);
        return;
    }
    esocial::ValueGroup excluded;
    // If data lacks the identification group, the exclusion is stored with an empty operation.
    if (const esocial::ValueGroup* found = data.findGroup(identification)) {
        excluded.group(identification) = *found;
    }
    event.operacao() = std::move(excluded);
}

}  // namespace builders
