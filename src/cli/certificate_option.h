#pragma once

#include "cli/options.h"
#include "esocial/esocial_component.h"

namespace cli {

// The options "--certificado" and "--senha-arquivo" of the commands that sign.
inline const std::set<std::string> certificateOptions{"--certificado", "--senha-arquivo"};

// "--certificado A1.pfx" replaces the configured certificate for this run, with its password
// from "--senha-arquivo ARQUIVO" or, for "-" or no such option, from standard input.
void useCertificateOption(const Options& options, esocial::TeSocialComponent& component);

}  // namespace cli
