#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/event_kinds.h"

namespace esocial {

// Whether a document carries a signature ("<signature" in any letter case).
bool isSignedDocument(std::string_view document);

// The quoted value of the first Id= attribute of a document, or empty.
std::string documentId(std::string_view document);

// The event kind of a document under a layout version: the element carrying the last Id=
// attribute before the signature, looked up among the root elements recognised in that version.
TTipoEvento recognizeDocument(std::string_view document, TVersaoeSocial version);

// The event documents held by a text: the eSocial elements of the evento items of a sent batch,
// or else the parts of the text cut after each "</eSocial>", without the blanks around them.
std::vector<std::string> splitEventDocuments(std::string_view text);

}  // namespace esocial
