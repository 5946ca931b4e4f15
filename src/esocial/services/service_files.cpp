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

bool declaresUtf8(std::string_view text) {
    if (!text.starts_with("<?xml")) return false;
    std::string declaration(text.substr(0, text.find("?>")));
    std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    declaration.erase(std::remove(declaration.begin(), declaration.end(), '\''), declaration.end());
    declaration.erase(std::remove(declaration.begin(), declaration.end(), '"'), declaration.end());
    return declaration.find("encoding=utf-8") != std::string::npos;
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

void writeServiceFile(const std::string& folder, const std::string& fileName,
                      std::string_view text) {
    fs::path path(fileName);
    if (!path.has_parent_path()) path = fs::path(folder) / path;
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        throw EeSocialException("Não foi possível gravar o arquivo " + path.string() + ": " +
                                std::generic_category().message(errno));
    }
}

std::string fileMoment(const DateTime& moment) {
    return std::to_string(moment.date.year) + twoDigits(moment.date.month) +
           twoDigits(moment.date.day) + twoDigits(moment.hour) + twoDigits(moment.minute) +
           twoDigits(moment.second);
}

}  // namespace esocial
