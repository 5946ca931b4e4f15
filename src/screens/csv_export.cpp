/*
 * Renders a text table as CSV and puts it on disk so that a failed write leaves the target as it
 * was. Cells are escaped one by one and joined into lines, and the finished text goes to a
 * temporary file that is renamed only once it is completely written.
 */
#include "screens/csv_export.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace screens {

namespace {

std::string csvCell(const std::string& cell) {
    // A cell a;b becomes "a;b" and a cell 5" becomes "5"""; one without these characters goes out
    // unchanged.
    if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void appendLine(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
        if (column > 0) text += ';';
        text += csvCell(cells[column]);
    }
    text += "\r\n";
}

}  // namespace

std::string csvText(const TextTable& table) {
    std::string text = "\xEF\xBB\xBF";
    appendLine(text, table.headings);
    for (const auto& row : table.rows) appendLine(text, row);
    return text;
}

void writeCsvFile(const std::filesystem::path& file, const TextTable& table) {
    const std::string failure = "Não foi possível gravar o arquivo " + file.string() + ".";
    std::filesystem::path beside = file;
    beside += ".tmp";
    {
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) throw std::runtime_error(failure);
        const std::string text = csvText(table);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered text, so a write that fails only then, as on a full disk,
        // still shows in the stream state tested next.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(beside, ignored);
            throw std::runtime_error(failure);
        }
    }
    std::error_code renamed;
    std::filesystem::rename(beside, file, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(beside, ignored);
        throw std::runtime_error(failure);
    }
}

}  // namespace screens
