#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <random>
#include <span>
#include <string>

namespace payroll {

// The demo data's source of chance. The standard fixes std::mt19937's output, but not what its
// distributions make of it, so the draws are done here: the same seed gives the same payroll
// with every standard library.
class DemoRandom {
  public:
    explicit DemoRandom(std::uint32_t seed) : engine_(seed) {}

    // A whole number from low to high, both included, every value equally likely.
    int between(int low, int high);

    // True in `percent` of the draws.
    bool chance(int percent) { return between(1, 100) <= percent; }

    // `count` decimal digits.
    std::string digits(int count);

    // A date from `first` to `last`, both included (dates only, no time of day).
    std::tm dateBetween(const std::tm& first, const std::tm& last);

    // One of the choices, each equally likely.
    template <typename T>
    T pick(std::initializer_list<T> choices) {
        return *(choices.begin() + between(0, static_cast<int>(choices.size()) - 1));
    }

    template <typename T>
    const T& pick(std::span<const T> choices) {
        return choices[static_cast<std::size_t>(between(0, static_cast<int>(choices.size()) - 1))];
    }

  private:
    std::mt19937 engine_;
};

}  // namespace payroll
