/*
 * Turns text from the database into UTF-8. databaseText first asks isUtf8 whether the bytes
 * already are UTF-8 and otherwise maps them one by one through a code page table, with appendUtf8
 * encoding each result. Both tables cover the upper 128 bytes only, since the lower half is ASCII
 * in either code page. codePageNamed supplies the code page from a setting.
 */
#include "payroll/database_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace payroll {

namespace {

// The characters of bytes 0x80 to 0xFF. The five bytes Windows-1252 leaves undefined keep their
// Latin-1 control characters, as Windows itself converts them.
constexpr std::array<char16_t, 128> windows1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Indexed by the byte minus 0x80, like the table above, so the position of an entry is its meaning
// and the order must not change.
constexpr std::array<char16_t, 128> dos850{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are enough for a char16_t, and the tables hold no surrogates. 0x20AC takes the last
// branch: 2, 0x02 and 0x2C with their marker bits give E2 82 AC.
void appendUtf8(std::string& text, char16_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    // Taking the character as unsigned matters: std::toupper is undefined for negative values,
    // which accented bytes can be where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

// The setting is compared as a whole in upper case, so a name added to these lists must be in
// upper case to be found. The Latin-1 names share the Windows-1252 result because the two differ
// only in 0x80 to 0x9F.
std::optional<CodePage> codePageNamed(std::string_view name) {
    const std::string upper = upperCase(name);
    for (const char* windows : {"", "1252", "WINDOWS-1252", "CP1252", "28591", "ISO-8859-1",
                                "LATIN1", "WE8ISO8859P1", "WE8MSWIN1252"}) {
        if (upper == windows) return CodePage::Windows1252;
    }
    for (const char* dos : {"850", "CP850", "IBM850", "WE8PC850"}) {
        if (upper == dos) return CodePage::Dos850;
    }
    for (const char* unicode : {"65001", "UTF-8", "UTF8", "AL32UTF8"}) {
        if (upper == unicode) return CodePage::Utf8;
    }
    return std::nullopt;
}

bool isUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t character = 0;
        // Leads C0 and C1 are left out because they could only encode characters below 0x80 in
        // overlong form. Leads above F4 would pass 0x10FFFF, and a continuation byte cannot lead;
        // both end in the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            character = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            character = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            character = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (at + length > bytes.size()) return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) return false;
            character = (character << 6) | (next & 0x3F);
        }
        // Two-byte forms need no test here, as the lead range already excludes overlong ones. E0
        // 80 80 decodes to 0 and is overlong, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80
        // gives 0x110000, past the last code point.
        const bool overlong =
            (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        if (overlong || surrogate || character > 0x10FFFF) return false;
        at += length;
    }
    return true;
}

std::string databaseText(std::string bytes, CodePage codePage) {
    // The text is judged as a whole: one malformed sequence sends all of it through the table.
    // With the Utf8 setting even malformed bytes are returned unchanged.
    if (codePage == CodePage::Utf8 || isUtf8(bytes)) return bytes;
    const auto& characters = codePage == CodePage::Dos850 ? dos850 : windows1252;
    std::string text;
    // Leaves room for a quarter of the bytes to double; text with more accents still works, as the
    // string grows.
    text.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Byte 0xE9 in Windows-1252 reads entry 0x69, which holds 0x00E9 and is written as C3 A9.
        appendUtf8(text, value < 0x80 ? char16_t{value} : characters[value - 0x80]);
    }
    return text;
}

}  // namespace payroll
