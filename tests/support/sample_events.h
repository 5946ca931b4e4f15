#pragma once

#include <string>

namespace test_support {

// A small S-3000 (evtExclusao) document of layout S-1.2, unsigned and valid against
// evtExclusao-v_S_01_02_00.xsd once signed.
std::string sampleExclusionEvent();

// Where sampleExclusionEvent() keeps the type of the excluded event ("S-2200"), a value to
// tamper with.
inline constexpr const char* sampleExcludedEventType = "S-2200";

}  // namespace test_support
