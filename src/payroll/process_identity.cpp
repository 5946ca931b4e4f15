/*
 * Names the current process as host and process id, and tells from such a name whether that
 * process may still be running. It answers no only for a process of this host that the system
 * reports as gone; whatever cannot be checked counts as running.
 */
#include "payroll/process_identity.h"

#include <array>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace payroll {

namespace {

std::string hostName() {
#ifdef _WIN32
    std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetComputerNameA(name.data(), &size)) return "?";
    return std::string(name.data(), size);
#else
    std::array<char, 256> name{};
    // The last byte stays zero, because a name cut to fit may arrive without a terminator.
    if (gethostname(name.data(), name.size() - 1) != 0) return "?";
    return name.data();
#endif
}

long processId() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

bool running(long id) {
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // Being denied access proves the process exists.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so its exit code
    // decides.
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
#else
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

}  // namespace

std::string thisProcessName() { return hostName() + " " + std::to_string(processId()); }

bool processMayBeRunning(const std::string& processName) {
    std::istringstream words(processName);
    std::string host;
    long id = 0;
    if (!(words >> host >> id)) return true;
    if (host != hostName()) return true;
    return running(id);
}

}  // namespace payroll
