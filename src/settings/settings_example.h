#pragma once

#include <string>

namespace settings {

// A commented esocial.ini for a new installation: every key of the settings file, each with what
// it does, the meaning of its numbered options and what holds when it is missing, set to values
// that work with this program (OpenSSL, TLS 1.2, the current layout) and to the folders of the
// given program folder. "esocial-cli configuracao --exemplo" writes it.
std::string exampleSettingsText(const std::string& programFolder);

}  // namespace settings
