#pragma once

#include <filesystem>
#include <string>

#include "screens/text_table.h"

namespace screens {

// The table as a CSV text for a spreadsheet: UTF-8 with its byte-order mark, the headings on
// the first line, cells separated by ";", lines ended by CR LF; a cell holding ";", a quote or
// a line break is quoted, its quotes doubled.
std::string csvText(const TextTable& table);

// Writes the CSV text to the file whole or not at all: into a file beside it first, then
// renamed over it. Throws std::runtime_error with a message for the clerk when it cannot.
void writeCsvFile(const std::filesystem::path& file, const TextTable& table);

}  // namespace screens
