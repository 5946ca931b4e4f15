#pragma once

#include <string>
#include <string_view>

namespace payroll {

// UTF-8 text as the bytes of the Windows ANSI code page (Windows-1252, Latin-1 with the
// typographic signs in 0x80..0x9F), as the files exchanged with the government's desktop
// programs are written. A character the code page lacks becomes "?"; bytes that are not
// well-formed UTF-8 are taken as already in the code page.
std::string ansiText(std::string_view utf8);

}  // namespace payroll
