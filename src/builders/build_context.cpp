/*
 * Maps the operation item held in the build context to the mode of a table event, leaving the
 * context unchanged.
 */
#include "builders/build_context.h"

namespace builders {

esocial::TModoLancamento GetTipoOperacao(const BuildContext& context) {
    switch (context.operationItem) {
        case 1:
            return esocial::TModoLancamento::mlAlteracao;
        case 2:
            return esocial::TModoLancamento::mlExclusao;
        default:
            return esocial::TModoLancamento::mlInclusao;
    }
}

}  // namespace builders
