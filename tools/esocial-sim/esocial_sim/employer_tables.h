#pragma once

#include <map>
#include <string>
#include <string_view>

#include "esocial_sim/state_store.h"

namespace esocial_sim {

// What the totalizers take from the employer's table events accepted in an environment (tpAmb).

// The text of the first element of that name in the employer's latest accepted event of a kind
// ("S-1000"); empty when there is none.
std::string latestValue(StateStore& store, int environment, const std::string& employerRoot,
                        std::string_view kindCode, std::string_view element);

// codIncCP of the employer's rubrics (S-1010), by "codRubr;ideTabRubr".
std::map<std::string, std::string> rubricIncidences(StateStore& store, int environment,
                                                    const std::string& employerRoot);

// The third-party contribution codes of a lotação (S-1020).
struct LotacaoCodes {
    std::string fpas;
    std::string codTercs;
};

// The codes of the employer's lotações, by codLotacao.
std::map<std::string, LotacaoCodes> lotacaoCodes(StateStore& store, int environment,
                                                 const std::string& employerRoot);

}  // namespace esocial_sim
