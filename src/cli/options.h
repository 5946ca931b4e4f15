#pragma once

#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The options of a command: "--name value" pairs, "--flag" switches and positional arguments.
// An unknown option or a missing value throws with a message for the user.
class Options {
public:
    Options(const std::vector<std::string>& arguments, std::set<std::string> valued,
            std::set<std::string> flags);

    std::optional<std::string> value(const std::string& name) const;
    bool flag(const std::string& name) const { return flagsGiven_.count(name) != 0; }
    const std::vector<std::string>& positional() const { return positional_; }
    // Every "--name value" pair in the order given, for options that may repeat.
    const std::vector<std::pair<std::string, std::string>>& values() const { return values_; }

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::set<std::string> flagsGiven_;
    std::vector<std::string> positional_;
};

// A day given as "dd/mm/aaaa" in the option named; nothing when the option was not given. Throws
// with a message for the user when the text is not such a day.
std::optional<std::tm> dayOption(const std::optional<std::string>& text, const std::string& name);

// A password from a file (its first line) or, for "-" or no file, from standard input after the
// question, not shown while it is typed; never from the command line, where other users of the
// machine could see it.
std::string readPassword(const std::optional<std::string>& file,
                         const std::string& question = "Senha do certificado: ");

}  // namespace cli
