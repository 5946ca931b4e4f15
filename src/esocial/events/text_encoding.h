#pragma once

#include <string>
#include <string_view>

namespace esocial {

bool isValidUtf8(std::string_view text);

// Text from Windows programs that is not UTF-8 is taken as Latin-1.
std::string latin1ToUtf8(std::string_view text);

}  // namespace esocial
