#pragma once

#include <string>

namespace payroll {

// This process as the outbox names the sessions that hold its batches: "host process".
std::string thisProcessName();

// Whether a process named by thisProcessName() may still be running: a process of this machine
// is looked up; one of another machine cannot be, and is taken as running.
bool processMayBeRunning(const std::string& processName);

}  // namespace payroll
