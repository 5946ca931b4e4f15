#pragma once

#include <string>

#include "esocial/model/configuracoes.h"

namespace settings {

// The program has one set of security libraries: OpenSSL for the keys and the HTTPS calls,
// xmlsec for the signature. A settings file written by hand or by another installation may lack
// the library keys or name another platform's libraries (Capicom, WinCrypt, WinINet, MSXML);
// those choices give way to the program's set. Returns the log line that says what gave way,
// empty when the settings already name what the program uses.
std::string useAvailableLibraries(esocial::TGeralConfeSocial& geral);

}  // namespace settings
