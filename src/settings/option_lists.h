#pragma once

#include <string_view>
#include <vector>

namespace settings {

// The option lists of the settings screen, filled when the main window is created; the settings
// file keeps the position of the chosen value.
enum class OptionList { SSLLib, CryptLib, HttpLib, XmlSignLib, SSLType, VersaoDF, TEmpregador };

const std::vector<std::string_view>& optionNames(OptionList list);

}  // namespace settings
