/*
 * Reads the returned qualification file into rows of cells and explains what a cell means.
 * readQualificationReturn decodes the whole file, splits it into lines, passes each data line to
 * returnLineCells, then checks the birth date and applies the filter. signalsProblem is the one
 * rule for whether a result is bad, shared by the filter and the explanations. Cells are addressed
 * by field number throughout, so the caption and explanation tables must follow the field order.
 */
#include "screens/qualification_return.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "payroll/database_text.h"

namespace screens {

namespace {

// What a double click says of each result field: with a problem, and without one.
struct Explanation {
    std::string_view problem;
    std::string_view fine;
};
// Entry 0 belongs to firstResultField and the last to CPF_NOME. The size comes from those two
// fields, but the order of the entries is not checked by the compiler.
constexpr std::array<Explanation, CpfNome - firstResultField + 1> explanations{{
    {"NIS\r\nInválido", "NIS\r\nOk"},
    {"CPF\r\nInválido", "CPF\r\nOk"},
    {"NOME\r\nInválido", "NOME\r\nOk"},
    {"DATA DE NASCIMENTO\r\nInválido", "DATA DE NASCIMENTO\r\nOk"},
    {"NIS\r\nInconsistente", "NIS\r\nOk"},
    {"DATA DE NASCIMENTO\r\nDivergente da existente no CNIS", "DATA DE NASCIMENTO\r\nOk"},
    {"NIS\r\nÓbito no CNIS", "NIS\r\nOk"},
    {"CPF\r\nDivergente do existente no CNIS", "CPF\r\nOk"},
    {"CPF\r\nNão preenchido no CNIS", "CPF\r\nOk"},
    {"CPF\r\nNão consta no cadastro CPF", "CPF\r\nOk"},
    {"CPF\r\nNulo no cadastro CPF", "CPF\r\nOk"},
    {"CPF\r\nCancelado no cadastro CPF", "CPF\r\nOk"},
    {"CPF\r\nSuspenso no cadastro CPF", "CPF\r\nOk"},
    {"DATA NASCIMENTO\r\nDivergente da existente no cadastro CPF", "DATA NASCIMENTO\r\nOk"},
    {"NOME\r\nDivergente do existente no cadastro CPF", "NOME\r\nOk"},
}};

// A guidance applies when both the field and the cell's first character match; the same code means
// different things in the two guidance fields.
struct Guidance {
    QualificationField field;
    char code;
    std::string_view text;
};
constexpr std::array<Guidance, 4> guidances{{
    {OrientCpf, '1', "Procurar conveniadas da RFB:\r\nCorreios, Bando do Brasil ou CEF"},
    {OrientNis, '1', "Atualizar NIS no INSS\r\nLigar 135 para agendar atendimento"},
    {OrientNis, '2',
     "Atualizar o Cadastro NIS da CEF\r\nUtilizar Cadastro NIS Empresa pelo Conectividade ou "
     "agência da CEF"},
    {OrientNis, '3', "Atualizar o Cadastro NIS em Agência do Banco do Brasil"},
}};

// Empty text counts as blank, which lets callers test this before they read the first character.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Empty text passes too, so callers fix the length first.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The line must come without its quotes, or a header starting with a quoted "CPF" would be taken
// for a worker.
bool isHeader(std::string_view line) { return line.starts_with("CPF") || line.starts_with("Num"); }

std::string withoutQuotes(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return c != '"'; });
    return kept;
}

// The bytes are read in binary and converted from Windows-1252 before any splitting, so cells and
// warnings hold converted text. CRs survive the reading and are removed line by line later.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível ler o arquivo " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return payroll::databaseText(std::move(bytes), payroll::CodePage::Windows1252);
}

}  // namespace

const std::array<std::string_view, qualificationFieldCount>& qualificationCaptions() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<std::string_view, qualificationFieldCount> captions{
        "CPF",      "NIS",      "NOME",     "DT NASC",    "NIS_INV",  "CPF_INV",     "NOME_INV",
        "DN_INV",   "CNIS_NIS", "CNIS_DN",  "CNIS_OBITO", "CNIS_CPF", "CNIS_CPF_NI", "CNIS_CPF_NC",
        "CPF_NULO", "CPF_CANC", "CPF_SUSP", "CPF_DN",     "CPF_NOME", "ORIENT_CPF",  "ORIENT_NIS"};
    return captions;
}

// The first character alone decides: "0" is fine, "1" is a problem, and an empty or blank cell
// says nothing. The blank test must come first, since front() on empty text is undefined.
bool signalsProblem(std::string_view cell) { return !isBlank(cell) && cell.front() != '0'; }

bool hasProblem(const QualificationCells& cells) {
    // The range runs to the last cell, so a guidance code in ORIENT_CPF or ORIENT_NIS marks the
    // row as well as a result field.
    return std::any_of(cells.begin() + firstResultField, cells.end(),
                       [](const std::string& cell) { return signalsProblem(cell); });
}

bool isGridDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
    const std::string_view day = text.substr(0, 2), month = text.substr(3, 2),
                           year = text.substr(6, 4);
    if (!allDigits(day) || !allDigits(month) || !allDigits(year)) return false;
    // The digit checks above keep stoi from throwing, and at most four digits cannot overflow an
    // int.
    const int d = std::stoi(std::string(day)), m = std::stoi(std::string(month)),
              y = std::stoi(std::string(year));
    // February is given 29 days here, and the leap test below rejects the 29th in other years:
    // "29/02/2024" passes, "29/02/2023" and "29/02/1900" do not.
    constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > monthDays[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return !(m == 2 && d == 29 && !leap);
}

QualificationCells returnLineCells(std::string_view line) {
    QualificationCells cells;
    std::size_t field = 0;
    // For "1;2" the first cell ends at the semicolon and the second at the end of the line, which
    // stops the loop. Cells a short line lacks stay empty, and fields beyond the last known one
    // are ignored. Quotes are removed after the split, so a semicolon between quotes still
    // separates.
    for (std::size_t start = 0; field < qualificationFieldCount; ++field) {
        const std::size_t end = std::min(line.find(';', start), line.size());
        cells[field] = withoutQuotes(line.substr(start, end - start));
        if (end == line.size()) break;
        start = end + 1;
    }
    std::string& birth = cells[DtNasc];
    // Exactly eight digits are rewritten, "15071980" to "15/07/1980". Other text is kept as it
    // came, so that the warning can quote it.
    if (birth.size() == 8 && allDigits(birth)) {
        birth = birth.substr(0, 2) + "/" + birth.substr(2, 2) + "/" + birth.substr(4, 4);
    }
    return cells;
}

QualificationReturn readQualificationReturn(const std::filesystem::path& file,
                                            bool onlyInconsistencies) {
    const std::string text = fileText(file);
    QualificationReturn result;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without LF ends at the end of the text; start then passes the size and the
        // loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Counted before blank and header lines are skipped, so the number matches the line as a
        // text editor shows it.
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (isBlank(line) || isHeader(withoutQuotes(line))) continue;
        QualificationRow row{returnLineCells(line), lineNumber};
        // A bad date only adds a warning and the row is kept. The check comes before the filter,
        // so rows left out as free of problems are warned about too.
        if (!isGridDate(row.cells[DtNasc])) {
            result.warnings.push_back("Arquivo " + file.filename().string() + ", linha " +
                                      std::to_string(lineNumber) + ": data de nascimento \"" +
                                      row.cells[DtNasc] + "\" não é uma data ddmmaaaa.");
        }
        if (onlyInconsistencies && !hasProblem(row.cells)) continue;
        result.rows.push_back(std::move(row));
    }
    return result;
}

std::string qualificationExplanation(std::size_t field, std::string_view cell) {
    // Identification fields, numbers past the last field and blank cells have no explanation. This
    // also guards the table index and the front() call below.
    if (field < firstResultField || field >= qualificationFieldCount || isBlank(cell)) return {};
    if (field <= CpfNome) {
        const Explanation& explanation = explanations[field - firstResultField];
        return std::string(signalsProblem(cell) ? explanation.problem : explanation.fine);
    }
    // Past CPF_NOME only the guidance fields remain. A code without an entry, such as '4', falls
    // through to the empty result.
    for (const Guidance& guidance : guidances) {
        if (guidance.field == field && cell.front() == guidance.code) {
            return std::string(guidance.text);
        }
    }
    return {};
}

}  // namespace screens
