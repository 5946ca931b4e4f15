/*
 * Supplies answer texts to tests, either read byte for byte from the shared folder or escaped from
 * a document.
 */
#include "support/answer_texts.h"

#include <fstream>
#include <iterator>

#include "support/shared_folder.h"

namespace test_support {

std::string capturedAnswer(const std::string& name) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(sharedFolder() / "answers" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// One pass over the input keeps inserted entities from being escaped again: "<a>" becomes
// "&lt;a&gt;".
std::string escapedMarkup(const std::string& document) {
    std::string text;
    for (const char c : document) {
        if (c == '&') {
            text += "&amp;";
        } else if (c == '<') {
            text += "&lt;";
        } else if (c == '>') {
            text += "&gt;";
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace test_support
