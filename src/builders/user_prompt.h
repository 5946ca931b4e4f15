#pragma once

#include <string>

namespace builders {

// How the work talks to the person in front of it: the window shows a message box, the command
// line prints, tests record. Screens add the questions they need (input, choice, confirmation).
class UserPrompt {
  public:
    virtual ~UserPrompt() = default;
    virtual void message(const std::string& text) = 0;
};

}  // namespace builders
