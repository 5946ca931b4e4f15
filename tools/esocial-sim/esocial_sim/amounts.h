#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace esocial_sim {

// The totalizers add money in cents, so that no sum is rounded.

// The cents of a document amount ("3500.5"); 0 when the text is not a number.
std::int64_t centsOf(std::string_view amount);
// "3500.50".
std::string amountText(std::int64_t cents);

}  // namespace esocial_sim
