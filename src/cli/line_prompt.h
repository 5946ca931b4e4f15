#pragma once

#include <cstdio>
#include <string>

#include "builders/user_prompt.h"

namespace cli {

// The screens' messages on the standard output, one line each; their questions go unanswered.
class LinePrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override { std::puts(text.c_str()); }
};

}  // namespace cli
