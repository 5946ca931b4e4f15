#pragma once

#include <string>
#include <vector>

namespace screens {

// A list as rows of text cells under column headings: what a grid shows and a CSV file keeps.
struct TextTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
};

}  // namespace screens
