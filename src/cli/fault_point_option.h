#pragma once

#include "screens/batch_outbox.h"

namespace cli {

// The variable of the fault tests: "<ponto>[:<vez>]" ends the program at once, as a power cut
// would, the n-th time (1 when not given) a send or the receipts reach that point
// (antes-do-envio, depois-do-envio, depois-da-resposta, nos-recibos). Not for use in
// production.
inline constexpr const char* faultPointVariable = "ESOCIAL_TESTE_PONTO_DE_FALHA";

// The fault point the variable asks for; nothing when it is not set.
screens::FaultPoint faultPointFromEnvironment();

}  // namespace cli
