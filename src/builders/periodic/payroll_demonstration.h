#pragma once

#include <string>

namespace builders {

// ideDmDev of a worker's payroll demonstration: the one dmDev the remuneration (S-1200) declares
// for a period, and the demonstration every payment of that period (S-1210) refers to. The
// severance pay (S-2299) declares the same identifier for its own demonstration.
inline std::string payrollDemonstrationId() { return "001"; }

}  // namespace builders
