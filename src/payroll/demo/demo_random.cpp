#include "payroll/demo/demo_random.h"

#include <stdexcept>

#include "payroll/demo/demo_dates.h"

namespace payroll {

int DemoRandom::between(int low, int high) {
    if (high < low) throw std::invalid_argument("empty range");
    const std::uint64_t range = static_cast<std::uint64_t>(high) - low + 1;
    constexpr std::uint64_t outcomes = std::uint64_t{1} << 32;
    // Draws at or above the last whole multiple of the range are redrawn, so no value is favoured.
    const std::uint64_t limit = outcomes - outcomes % range;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return static_cast<int>(low + static_cast<std::int64_t>(draw % range));
}

std::string DemoRandom::digits(int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += static_cast<char>('0' + between(0, 9));
    return result;
}

std::tm DemoRandom::dateBetween(const std::tm& first, const std::tm& last) {
    return addDays(first, between(0, daysBetween(first, last)));
}

}  // namespace payroll
