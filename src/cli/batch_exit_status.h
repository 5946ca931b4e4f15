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

// The exit status of the other calls: 0 when the answer code says the call did what was asked
// (201 or 202), else 1.
int answerExitStatus(const esocial::TStatus& status);

}  // namespace cli
