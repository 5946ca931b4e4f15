#pragma once

#include <optional>
#include <string>

#include "cli/options.h"
#include "esocial/esocial_component.h"

namespace cli {

// The options "--certificado" and "--senha-arquivo" of the commands that sign.
inline const std::set<std::string> certificateOptions{"--certificado", "--senha-arquivo"};

// "--certificado A1.pfx" replaces the configured certificate for this run, with its password
// from "--senha-arquivo ARQUIVO" or, for "-" or no such option, from standard input. Without
// it, "--senha-arquivo" gives the PIN of the configured token (A3), when the settings hold none.
void useCertificateOption(const Options& options, esocial::TeSocialComponent& component);

// Reads the PIN of a token (A3 certificate), when the settings hold none, from the first line
// of the file or, for "-" or no file, typed at the terminal without being shown.
esocial::PinPrompt terminalPinPrompt(std::optional<std::string> pinFile = std::nullopt);

}  // namespace cli
