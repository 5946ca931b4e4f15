/*
 * Makes up the reply of a registration check from the submitted lines. Each line is split, its
 * first four fields are kept, and 17 result fields follow, clean or with a problem chosen by the
 * line's position alone, so the same input gives the same text. No state is kept between calls.
 */
#include "payroll/demo/demo_qualification.h"

#include <array>
#include <cstddef>

#include "payroll/ansi_text.h"

namespace payroll {

namespace {

constexpr std::size_t resultFields = 17;  // NIS_INV .. ORIENT_NIS
// Positions among the result fields, in the order of the header; NisInv is the fifth column of the
// line.
enum Result : std::size_t {
    NisInv = 0,
    CnisDn = 5,
    CpfSusp = 12,
    CpfNome = 14,
    OrientCpf = 15,
    OrientNis = 16
};

using Results = std::array<std::string, resultFields>;

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1) {
        fields.push_back(line.substr(start, end - start));
    }
    // The rest after the last semicolon is a field too, so an empty line gives one empty field.
    fields.push_back(line.substr(start));
    return fields;
}

// Every result "0", no guidance.
Results clean() {
    Results results;
    results.fill("0");
    results[OrientCpf] = results[OrientNis] = "";
    return results;
}

// The problem of the worker of that turn, and the guidance that goes with it.
Results problem(std::size_t turn, const std::string& name) {
    Results results = clean();
    switch (turn % 4) {
        case 0:
            results[NisInv] = "1";
            results[OrientNis] = "1";
            break;
        case 1:
            // The registry's name from the fifth character on.
            results[CpfNome] = "1   " + name.substr(0, name.find(' ')) + " DE SOUZA";
            results[OrientCpf] = "1";
            break;
        case 2:
            results[CnisDn] = "1";
            results[OrientNis] = "2";
            break;
        default:
            results[CpfSusp] = "1";
            results[OrientCpf] = "1";
            results[OrientNis] = "3";
            break;
    }
    return results;
}

std::string quoted(const std::string& field) { return "\"" + field + "\""; }

}  // namespace

std::string demoQualificationReturn(const std::vector<std::string>& submittedLines) {
    std::string text =
        "CPF;NIS;NOME;DT_NASC;NIS_INV;CPF_INV;NOME_INV;DN_INV;CNIS_NIS;CNIS_DN;CNIS_OBITO;"
        "CNIS_CPF;CNIS_CPF_NI;CNIS_CPF_NC;CPF_NULO;CPF_CANC;CPF_SUSP;CPF_DN;CPF_NOME;ORIENT_CPF;"
        "ORIENT_NIS\r\n";
    for (std::size_t index = 0; index < submittedLines.size(); ++index) {
        std::vector<std::string> fields = split(submittedLines[index]);
        // A short line is padded with empty fields and a long one cut, which keeps 21 columns and
        // makes fields[2] exist.
        fields.resize(4);
        const Results results = index % 5 == 2 ? problem(index / 5, fields[2]) : clean();
        std::string line;
        for (const std::string& field : fields) line += quoted(field) + ";";
        for (std::size_t result = 0; result < resultFields; ++result) {
            line += quoted(results[result]) + (result + 1 < resultFields ? ";" : "");
        }
        text += ansiText(line) + "\r\n";
    }
    return text;
}

}  // namespace payroll
