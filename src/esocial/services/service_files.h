#pragma once

#include <string>
#include <string_view>

#include "esocial/model/date_time.h"

namespace esocial {

// A text as the copies of requests and answers are saved: with
// <?xml version="1.0" encoding="UTF-8"?> in front unless it already declares UTF-8.
std::string withUtf8Declaration(std::string_view text);

// Writes a copy; a name without a folder goes into the given folder, created when missing.
// File-system errors propagate.
void writeServiceFile(const std::string& folder, const std::string& fileName,
                      std::string_view text);

// "yyyymmddhhnnss", the moment part of the copies' names.
std::string fileMoment(const DateTime& moment);

}  // namespace esocial
