/*
 * Prepares service texts and names for storage and writes them to files. Names pass through one
 * character filter, and a name already taken gets -2, -3 and so on, before the extension when a
 * file is written. unusedPrefix filters names the same way, so a prefix and ending it found free
 * keep that name in writeServiceFile, unless the file appears in between.
 */
#include "esocial/services/service_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view utf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Compares a lower-case copy without quotes, so encoding='utf-8' and encoding="UTF-8" both match.
bool declaresUtf8(std::string_view text) {
    if (!text.starts_with("<?xml")) return false;
    std::string declaration(text.substr(0, text.find("?>")));
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    declaration.erase(std::remove(declaration.begin(), declaration.end(), '\''), declaration.end());
    declaration.erase(std::remove(declaration.begin(), declaration.end(), '"'), declaration.end());
    return declaration.find("encoding=utf-8") != std::string::npos;
}

// ASCII only, whatever the locale says about the bytes of accented letters.
bool isSafeNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string withUtf8Declaration(std::string_view text) {
    if (declaresUtf8(text)) return std::string(text);
    return std::string(utf8Declaration) + std::string(text);
}

// Works byte by byte, so a two-byte UTF-8 letter gives two underscores: ação becomes a____o. Path
// separators are replaced too, so a name cannot add folders.
std::string safeFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        if (!isSafeNameCharacter(c)) c = '_';
    }
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';
    return safe;
}

fs::path writeServiceFile(const std::string& folder, const std::string& fileName,
                          std::string_view text) {
    const fs::path name(safeFileName(fileName));
    const fs::path stem = name.stem();
    const fs::path extension = name.extension();
    fs::path path = fs::path(folder) / name;
    for (int sequence = 2; fs::exists(path); ++sequence) {
        path = fs::path(folder) /
               (stem.string() + "-" + std::to_string(sequence) + extension.string());
    }
    // With an empty folder the path is a bare file name, and there is no directory to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the check below sees a late write error as well as a failed
    // open.
    file.close();
    if (!file) {
        throw EeSocialException("Não foi possível gravar o arquivo " + path.string() + ": " +
                                std::generic_category().message(errno));
    }
    return path;
}

std::string unusedPrefix(const std::string& folder, const std::string& prefix,
                         const std::vector<std::string>& endings) {
    const std::string safe = safeFileName(prefix);
    // One existing ending is enough to reject a candidate, so the whole group shares one number.
    // With no endings the filtered prefix is returned at once.
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(endings.begin(), endings.end(), [&](const std::string& ending) {
            return fs::exists(fs::path(folder) / safeFileName(candidate + ending));
        });
    };
    std::string candidate = safe;
    for (int sequence = 2; taken(candidate); ++sequence) {
        candidate = safe + "-" + std::to_string(sequence);
    }
    return candidate;
}

// March 5, 2025 at 07:08:09 gives 20250305070809; the zero padding makes names with four-digit
// years sort by time.
std::string fileMoment(const DateTime& moment) {
    return std::to_string(moment.date.year) + twoDigits(moment.date.month) +
           twoDigits(moment.date.day) + twoDigits(moment.hour) + twoDigits(moment.minute) +
           twoDigits(moment.second);
}

}  // namespace esocial
