#pragma once

#include <string>
#include <vector>

namespace payroll {

// What the government's registration check would return for the lines of a qualification
// file ("CPF;NIS;name;ddmmyyyy"): a header line, then one line of 21 quoted fields per worker,
// most of them clean ("0") and every fifth with a problem and its guidance, in turn a NIS
// that is not valid, a name different from the CPF registry's, a birth date different from
// the CNIS and a suspended CPF. The text is in Windows-1252 with CR LF line ends, as the
// service writes it.
std::string demoQualificationReturn(const std::vector<std::string>& submittedLines);

}  // namespace payroll
