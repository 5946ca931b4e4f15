/*
 * Keeps an INI file in memory as an ordered list of sections with ordered entries, and turns it
 * back into text. Loading passes key lines through writeString, the path later changes also take,
 * so a repeated key leaves one entry holding the last value. The typed readers go through value
 * and return the fallback when it, or the number parsing, yields nothing. Lookups are linear and
 * compare names with sameName.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace settings {

namespace {

// tolower accepts only unsigned char values and EOF, hence the lambda's parameter types. The size
// test comes first because std::equal would otherwise read past a shorter b.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The carriage return is in the set because load reads in binary mode, where a CRLF line keeps its
// \r.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// from_chars must consume the trimmed text to its end: " 42 " gives 42, while "42x", "+42" or a
// number too large for int gives no value.
std::optional<int> wholeNumber(const std::string& text) {
    const std::string number = trimmed(text);
    int value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (number.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

IniFile IniFile::load(const std::filesystem::path& file) {
    IniFile ini;
    std::ifstream input(file, std::ios::binary);
    std::string section;
    for (std::string line; std::getline(input, line);) {
        line = trimmed(line);
        if (line.empty()) continue;
        // Before any header the section name is empty, so these comments go to a nameless section
        // at the front.
        if (line[0] == ';') {
            ini.sectionNamed(section).entries.push_back({line, {}, true});
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            // Created even without keys, so an empty section survives a save; a header met again
            // continues the earlier section.
            ini.sectionNamed(section);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || section.empty()) continue;
        // Cuts at the first '=': "a = b=c" gives key "a" and value " b=c", leading blank kept.
        ini.writeString(section, trimmed(line.substr(0, equals)), line.substr(equals + 1));
    }
    return ini;
}

IniFile::Section& IniFile::sectionNamed(const std::string& name) {
    if (Section* found = findSection(name)) return *found;
    // push_back may move the sections, so references obtained earlier must not be used after this.
    sections_.push_back({name, {}});
    return sections_.back();
}

IniFile::Section* IniFile::findSection(const std::string& name) {
    for (Section& section : sections_) {
        if (sameName(section.name, name)) return &section;
    }
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const std::string& name) const {
    return const_cast<IniFile*>(this)->findSection(name);
}

std::optional<std::string> IniFile::value(const std::string& section,
                                          const std::string& key) const {
    const Section* found = findSection(section);
    if (!found) return std::nullopt;
    for (const Entry& entry : found->entries) {
        if (!entry.comment && sameName(entry.key, key)) return entry.value;
    }
    return std::nullopt;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    return value(section, key).value_or(fallback);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int fallback) const {
    const auto text = value(section, key);
    return text ? wholeNumber(*text).value_or(fallback) : fallback;
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const {
    const auto text = value(section, key);
    const auto number = text ? wholeNumber(*text) : std::nullopt;
    return number ? *number != 0 : fallback;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    // A line break would make the rest of the value load as a separate line. Checking before
    // sectionNamed means a refused value adds no section.
    if (value.find_first_of("\r\n") != std::string::npos) {
        throw std::invalid_argument("a setting cannot hold a line break: " + section + "/" + key);
    }
    Section& found = sectionNamed(section);
    for (Entry& entry : found.entries) {
        if (!entry.comment && sameName(entry.key, key)) {
            // Changed in place, so the key stays below the comment lines that precede it.
            entry.value = value;
            return;
        }
    }
    found.entries.push_back({key, value});
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

std::string IniFile::text() const {
    std::ostringstream text;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& section = sections_[i];
        // load skips blank lines, so these separators do not pile up over repeated saves.
        if (i != 0) text << "\r\n";
        if (!section.name.empty()) text << "[" << section.name << "]\r\n";
        for (const Entry& entry : section.entries) {
            text << entry.key;
            if (!entry.comment) text << "=" << entry.value;
            text << "\r\n";
        }
    }
    return text.str();
}

void IniFile::save(const std::filesystem::path& file) const {
    const auto temporary = std::filesystem::path(file).concat(".tmp");
    {
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output << text();
        // Closing flushes the buffer, so a late write error shows in the state tested next, before
        // the rename.
        output.close();
        if (!output) {
            throw std::system_error(errno, std::generic_category(),
                                    "Falha ao gravar " + file.string());
        }
    }
    std::filesystem::rename(temporary, file);
}

}  // namespace settings
