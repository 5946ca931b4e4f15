#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/date_time.h"

namespace esocial {

// A text as the copies of requests and answers are saved: with
// <?xml version="1.0" encoding="UTF-8"?> in front unless it already declares UTF-8.
std::string withUtf8Declaration(std::string_view text);

// A file name built from what an answer or the clerk gave (an Id, a receipt, a protocol), made
// safe to join under a folder: every character outside [A-Za-z0-9._-] and a leading dot become
// "_", so no name climbs out of its folder or hides itself.
std::string safeFileName(std::string_view name);

// Writes a copy under the folder (created when missing) with the safe form of its name. A copy
// never replaces another: when the name is taken, "-2", "-3", ... go before its extension.
// Returns the path written; file-system errors propagate.
std::filesystem::path writeServiceFile(const std::string& folder, const std::string& fileName,
                                       std::string_view text);

// The safe form of the prefix, followed by "-2", "-3", ... when needed: the first that names no
// file of the folder with any of the endings, so the copies of one call share a prefix of their
// own.
std::string unusedPrefix(const std::string& folder, const std::string& prefix,
                         const std::vector<std::string>& endings);

// "yyyymmddhhnnss", the moment part of the copies' names.
std::string fileMoment(const DateTime& moment);

}  // namespace esocial
