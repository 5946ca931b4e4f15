#pragma once

#include <string>
#include <string_view>

namespace esocial {

// The text of an XML document or answer as the program keeps it, in UTF-8, decoded once: by
// the parser's decoder for the encoding its byte-order mark or declaration names (UTF-16
// included), the declaration then naming UTF-8 so that no parser decodes it again. A text
// without a declaration that is not valid UTF-8 is taken as Latin-1, as Windows programs write
// it. Throws EeSocialException for an encoding the parser does not know or bytes that are not
// in the encoding named.
std::string documentTextInUtf8(std::string_view bytes);

// The text of a document file, in UTF-8 (documentTextInUtf8). Throws std::runtime_error naming
// a missing file.
std::string readDocumentFile(const std::string& path);

}  // namespace esocial
