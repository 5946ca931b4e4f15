#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace payroll {

// The code page of the payroll database's text, for text a driver hands over in it rather than
// in UTF-8: old SQL Server and Oracle payroll databases hold Windows-1252 (Latin-1), those that
// came from DOS hold code page 850. UTF-8 takes the text as it is.
enum class CodePage { Windows1252, Dos850, Utf8 };

// The code page of a setting: its number ("1252", "850", "65001") or its name ("Windows-1252",
// "ISO-8859-1", "Latin1", "CP850", "UTF-8"), in any letter case; empty is Windows-1252. None for
// anything else.
std::optional<CodePage> codePageNamed(std::string_view name);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);

// Text read from the database as UTF-8: text that is already UTF-8 passes untouched, anything
// else is taken as the code page's bytes. Latin-1 text is rarely also well-formed UTF-8 (an
// accented capital followed by a symbol), so the guess holds for real names and addresses.
std::string databaseText(std::string bytes, CodePage codePage);

}  // namespace payroll
