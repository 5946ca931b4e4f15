#pragma once

#include <string>
#include <string_view>

namespace esocial {

bool isValidUtf8(std::string_view text);

// Text from Windows programs that is not UTF-8 is taken as Latin-1.
std::string latin1ToUtf8(std::string_view text);

// The text of a document file, in UTF-8 (a file that is not UTF-8 is read as Latin-1). Throws
// std::runtime_error naming a missing file.
std::string readDocumentFile(const std::string& path);

}  // namespace esocial
