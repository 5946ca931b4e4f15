#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// A settings file of sections and keys ("[Section]" then "Key=Value" lines), kept in the order
// they were read or written, with its comment lines (";"), so a file changed by the program
// keeps the explanations its reader wrote. Section and key names match in any letter case, as
// on Windows.
class IniFile {
public:
    // Reads the file; a missing file reads as empty.
    static IniFile load(const std::filesystem::path& file);

    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback) const;
    // A value that is not a whole number counts as missing.
    int readInteger(const std::string& section, const std::string& key, int fallback) const;
    // 0 is false and any other whole number true; a value that is not a number counts as missing.
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;

    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, int value);
    void writeBool(const std::string& section, const std::string& key, bool value);

    // Writes the whole file through a temporary file renamed over it, so a failure never
    // leaves it half-written.
    void save(const std::filesystem::path& file) const;

    std::string text() const;

private:
    struct Entry {
        std::string key;  // the whole line of a comment
        std::string value;
        bool comment = false;
    };
    struct Section {
        std::string name;  // empty for the comments before the first section
        std::vector<Entry> entries;
    };
    Section& sectionNamed(const std::string& name);
    Section* findSection(const std::string& name);
    const Section* findSection(const std::string& name) const;

    std::vector<Section> sections_;
};

}  // namespace settings
