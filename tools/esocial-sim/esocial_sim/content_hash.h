#pragma once

#include <string>
#include <string_view>

namespace esocial_sim {

// The hash by which the service recognises an event it received before: the SHA-256 (Base64)
// of the canonical form (C14N 1.0) of the event document without its signature. Line breaks in
// the signature's Base64 values, or a new signature of the same content, leave it unchanged.
// Throws std::runtime_error when the document is not well formed.
std::string contentHash(std::string_view document);

}  // namespace esocial_sim
