/*
 * Reads a line from standard input with the terminal's echo off. EchoOff saves the mode, and its
 * destructor restores it even when reading throws.
 */
#include "cli/hidden_input.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

// Switches the terminal's echo off for its lifetime, when standard input is a terminal.
class EchoOff {
public:
#ifdef _WIN32
    EchoOff() : input_(GetStdHandle(STD_INPUT_HANDLE)) {
        // Fails for a pipe or file, which leaves active_ false and nothing to restore.
        active_ = GetConsoleMode(input_, &saved_) != 0 &&
                  SetConsoleMode(input_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    }
    ~EchoOff() {
        if (active_) SetConsoleMode(input_, saved_);
    }
#else
    EchoOff() {
        active_ = isatty(STDIN_FILENO) == 1 && tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!active_) return;
        termios hidden = saved_;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards unread input typed while the echo was still on.
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
#endif
    // A copy would restore the saved mode a second time.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool active() const { return active_; }

private:
#ifdef _WIN32
    HANDLE input_;
    DWORD saved_ = 0;
#else
    termios saved_{};
#endif
    bool active_ = false;
};

}  // namespace

std::string readHiddenLine() {
    std::string line;
    // Must exist before the read begins.
    const EchoOff echoOff;
    // Written to standard error, so redirected output stays free of this line break.
    std::getline(std::cin, line);
    // The Enter the terminal did not show.
    if (echoOff.active()) std::cerr << std::endl;
    return line;
}

}  // namespace cli
