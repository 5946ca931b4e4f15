#pragma once

#include "esocial/answers/ret_consulta_lote.h"

namespace cli {

// What `lote-consultar` tells a script through its exit status (its usage text lists them).
enum BatchExitStatus {
    everyEventReceipted = 0,
    batchNotProcessed = 1,  // the consultation was refused or the batch was not accepted
    someEventsRefused = 3,
    batchStillProcessing = 4,
};

BatchExitStatus batchExitStatus(const esocial::TRetConsultaLote& retorno);

}  // namespace cli
