#include "cli/batch_exit_status.h"

#include <algorithm>

namespace cli {

BatchExitStatus batchExitStatus(const esocial::TRetConsultaLote& retorno) {
    const int code = retorno.status.cdResposta;
    if (code == 101) return batchStillProcessing;
    if (code != 201 && code != 202) return batchNotProcessed;
    // An accepted event, a duplicate included, comes with its receipt; a refused one without.
    const bool everyReceipted =
        std::all_of(retorno.retornoEventos.begin(), retorno.retornoEventos.end(),
                    [](const esocial::TRetEventosCollectionItem& evento) {
                        return !evento.recibo.nrRecibo.empty();
                    });
    return everyReceipted ? everyEventReceipted : someEventsRefused;
}

int answerExitStatus(const esocial::TStatus& status) {
    return status.cdResposta == 201 || status.cdResposta == 202 ? 0 : 1;
}

}  // namespace cli
