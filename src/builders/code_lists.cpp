/*
 * Splits a code list into slices of at most 500, so 1200 codes give 500, 500 and 200, and an empty
 * list gives none. The spans point into the caller's vector, which must outlive them unchanged.
 */
#include "builders/code_lists.h"

#include <algorithm>

namespace builders {

namespace {

constexpr std::size_t codesPerStatement = 500;  // Oracle takes up to 1 000

}  // namespace

std::vector<CodeSlice> codeSlices(const std::vector<std::string>& codes) {
    std::vector<CodeSlice> slices;
    const std::span<const std::string> all(codes);
    for (std::size_t first = 0; first < all.size(); first += codesPerStatement) {
        CodeSlice& slice = slices.emplace_back();
        slice.codes = all.subspan(first, std::min(codesPerStatement, all.size() - first));
        for (std::size_t index = 0; index < slice.codes.size(); ++index) {
            // Numbering restarts at :code0 in every slice.
            slice.placeholders += (index == 0 ? ":code" : ", :code") + std::to_string(index);
        }
    }
    return slices;
}

}  // namespace builders
