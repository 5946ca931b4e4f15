/*
 * Converts UTF-8 to one-byte characters by decoding each sequence to a code point and looking that
 * up. ansiText has isUtf8 check the whole input first, and the decoding loop depends on it: it
 * reads continuation bytes without testing bounds or form.
 */
#include "payroll/ansi_text.h"

#include <array>
#include <utility>

#include "payroll/database_text.h"

namespace payroll {

namespace {

// The characters Windows-1252 keeps in 0x80..0x9F instead of Latin-1's control characters.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> typographicSigns{{
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
}};

char ansiCharacter(char32_t character) {
    // Code points 0x80 to 0x9F are left out: kept as bytes they would read as typographic signs,
    // so they end as '?'.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<char>(character);
    }
    for (const auto& [sign, byte] : typographicSigns) {
        if (sign == character) return static_cast<char>(byte);
    }
    return '?';
}

}  // namespace

std::string ansiText(std::string_view utf8) {
    if (!isUtf8(utf8)) return std::string(utf8);
    std::string ansi;
    ansi.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: for C3 A9 it is 0x1F, leaving 3, and 3
        // shifted by six with 0x29 added gives 0xE9.
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next) {
            character = (character << 6) | (static_cast<unsigned char>(utf8[at + next]) & 0x3F);
        }
        ansi += ansiCharacter(character);
        at += length;
    }
    return ansi;
}

}  // namespace payroll
