#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace builders {

// A run of codes for one statement's IN list, with its placeholders (":code0, :code1, ...") to
// bind them in order.
struct CodeSlice {
    std::span<const std::string> codes;
    std::string placeholders;
};

// The codes cut into runs short enough for the IN list of every provider, in order. Reading
// many records with one statement spares the database round trip of each.
std::vector<CodeSlice> codeSlices(const std::vector<std::string>& codes);

}  // namespace builders
