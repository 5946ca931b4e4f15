#pragma once

#include <string>

#include "esocial/model/versions.h"

namespace test_support {

// Unsigned event documents as another payroll program writes them (indented, its own values),
// valid against the schema of an S-1.x version, for the representative employer.

// An S-2500 rectifying an earlier one (ideEvento/nrRecibo), sent by a legal representative
// (ideEmpregador/ideResp), with a line break and an accent in its observation, a double blank
// inside the worker's matricula, the code 0 in tmpParc and pensAlim and an optional quantity 0
// (vrBcCp13).
std::string lawsuitDocument(esocial::TVersaoeSocial version);

// An S-2399 of an intern, with one rescission rubric; pensAlim and indApurIR hold the code 0.
std::string internTerminationDocument(esocial::TVersaoeSocial version);

}  // namespace test_support
