#pragma once

#include <optional>
#include <string>

namespace builders {

// How the work talks to the person in front of it: the window shows a message box, the command
// line prints, tests record. Screens add the questions they need (input, choice, confirmation).
class UserPrompt {
  public:
    virtual ~UserPrompt() = default;
    virtual void message(const std::string& text) = 0;
    // An input box with an empty default: the text typed, or nothing when it was cancelled.
    // A prompt that cannot ask cancels.
    virtual std::optional<std::string> input(const std::string& /*title*/,
                                             const std::string& /*label*/) {
        return std::nullopt;
    }
    // The same for a secret (a token's PIN): what is typed is never shown.
    virtual std::optional<std::string> secret(const std::string& /*title*/,
                                              const std::string& /*label*/) {
        return std::nullopt;
    }
};

}  // namespace builders
