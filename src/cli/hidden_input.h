#pragma once

#include <string>

namespace cli {

// One line of standard input, not shown on the terminal while it is typed (a password at the
// prompt); from a pipe or a file the line is read as it comes.
std::string readHiddenLine();

}  // namespace cli
