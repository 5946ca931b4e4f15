/*
 * Splits a command's words into positional arguments, flags and name/value pairs, and reads the
 * two kinds of value that need care, a day and a password. Parsing happens once, in the
 * constructor, and the accessors read what it stored; bad input throws std::runtime_error.
 */
#include "cli/options.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "cli/hidden_input.h"

namespace cli {

Options::Options(const std::vector<std::string>& arguments, std::set<std::string> valued,
                 std::set<std::string> flags) {
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // A single dash does not mark an option, so "-" and "-x" count as positional.
        if (!argument.starts_with("--")) {
            positional_.push_back(argument);
        } else if (flags.count(argument) != 0) {
            flagsGiven_.insert(argument);
        } else if (valued.count(argument) != 0) {
            if (at + 1 >= arguments.size()) throw std::runtime_error("falta o valor de " + argument);
            // Takes the next word as it stands, even one that starts with "--", and steps over it.
            values_.emplace_back(argument, arguments[++at]);
        } else {
            throw std::runtime_error("opção desconhecida: " + argument);
        }
    }
}

std::optional<std::string> Options::value(const std::string& name) const {
    // Searched from the end, so the last of a repeated option wins.
    for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        if (it->first == name) return it->second;
    }
    return std::nullopt;
}

std::string readPassword(const std::optional<std::string>& file, const std::string& question) {
    std::string password;
    if (file && *file != "-") {
        std::ifstream input(*file, std::ios::binary);
        if (!input) throw std::runtime_error("Arquivo de senha não encontrado: " + *file);
        std::getline(input, password);
    } else {
        std::cerr << question << std::flush;
        password = readHiddenLine();
    }
    // A file saved with CR LF keeps its \r, since it is read in binary and getline removes just
    // the \n.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

std::optional<std::tm> dayOption(const std::optional<std::string>& text, const std::string& name) {
    if (!text) return std::nullopt;
    int dd = 0, mm = 0, yyyy = 0;
    char rest = 0;
    // The %c converts only if something follows the year, so exactly 3 conversions means nothing
    // is left over. The length test refuses "1/2/2024", which has 8 characters.
    if (text->size() != 10 ||
        std::sscanf(text->c_str(), "%2d/%2d/%4d%c", &dd, &mm, &yyyy, &rest) != 3 || dd < 1 ||
        dd > 31 || mm < 1 || mm > 12) {
        throw std::runtime_error("data inválida em " + name + ": " + *text + " (use dd/mm/aaaa)");
    }
    std::tm day{};
    // tm counts years from 1900 and months from 0: 05/03/2024 is stored as 124, 2 and 5.
    day.tm_year = yyyy - 1900;
    day.tm_mon = mm - 1;
    day.tm_mday = dd;
    return day;
}

}  // namespace cli
