#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace esocial {

// An exact decimal number: an integer count of units of 10^-places. Document values are never
// doubles, so what is written is exactly what the payroll computed.
class Decimal {
  public:
    static constexpr int maxPlaces = 9;

    constexpr Decimal() = default;
    // Throws EeSocialException when places is outside 0..maxPlaces.
    Decimal(std::int64_t units, int places);

    // Plain decimal text: optional sign, digits, optional "." and digits ("1234.5", "-0.25").
    static std::optional<Decimal> parse(std::string_view text);
    // As parse, throwing EeSocialException for text that is not a plain decimal number.
    static Decimal fromText(std::string_view text);

    std::int64_t units() const { return units_; }
    int places() const { return places_; }
    bool isZero() const { return units_ == 0; }

    // The same number with exactly the given places, rounded half away from zero.
    Decimal withPlaces(int places) const;

    // "-1234.50": "." as the point, no thousands separator, exactly places() decimals.
    std::string toText() const;

    // Equal numbers compare equal whatever their places (1.5 == 1.50).
    friend bool operator==(const Decimal& left, const Decimal& right);

  private:
    std::int64_t units_ = 0;
    int places_ = 0;
};

}  // namespace esocial
