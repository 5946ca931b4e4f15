#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace screens {

// "Arquivo de Retorno (Dataprev)" of tela2: the file the registration check returns, one line
// of 21 fields per worker, shown in the grid arq_processado.
inline constexpr std::string_view qualificationReturnDone = "Fim do Processamento.";

inline constexpr std::size_t qualificationFieldCount = 21;
// The fields in file order; the captions of the grid's columns are their names.
enum QualificationField : std::size_t {
    Cpf,
    Nis,
    Nome,
    DtNasc,
    NisInv,
    CpfInv,
    NomeInv,
    DnInv,
    CnisNis,
    CnisDn,
    CnisObito,
    CnisCpf,
    CnisCpfNi,
    CnisCpfNc,
    CpfNulo,
    CpfCanc,
    CpfSusp,
    CpfDn,
    CpfNome,
    OrientCpf,
    OrientNis,
};
// Fields NisInv to OrientNis tell the check's results.
inline constexpr std::size_t firstResultField = NisInv;

// "CPF", "NIS", "NOME", "DT NASC", "NIS_INV", ... "ORIENT_NIS".
const std::array<std::string_view, qualificationFieldCount>& qualificationCaptions();

using QualificationCells = std::array<std::string, qualificationFieldCount>;

// A result field signals a problem when it is not blank and does not start with "0".
bool signalsProblem(std::string_view cell);
bool hasProblem(const QualificationCells& cells);

// Whether the text is a date "dd/mm/yyyy" of the calendar.
bool isGridDate(std::string_view text);

// One returned worker: the fields, the birth date as "dd/mm/yyyy", and the file's line.
struct QualificationRow {
    QualificationCells cells;
    std::size_t line = 0;
};

// One line of the file, in UTF-8: fields split at ";", quotes dropped, missing trailing fields
// empty, the birth date "ddmmyyyy" shown as "dd/mm/yyyy" (other text kept as it came).
QualificationCells returnLineCells(std::string_view line);

struct QualificationReturn {
    std::vector<QualificationRow> rows;
    // A line whose birth date is not a date "ddmmyyyy": the file and the line named. The line is
    // listed as it came, and "Imprimir" refuses it.
    std::vector<std::string> warnings;

    // "Imprimir" is enabled when the first row holds a CPF.
    bool canPrint() const { return !rows.empty() && !rows.front().cells[Cpf].empty(); }
};

// "Processar Arquivo": reads the file (Windows-1252, as the service writes it; UTF-8 is taken
// as it is), skipping blank lines and header lines (starting with "CPF" or "Num"); with
// onlyInconsistencies the workers without any problem are left out. Throws std::runtime_error
// naming a file that cannot be read.
QualificationReturn readQualificationReturn(const std::filesystem::path& file,
                                            bool onlyInconsistencies);

// What a double click on a cell explains: the result's text or its guidance, with "\r\n" between
// the subject and the finding; empty for the worker's own fields, blank cells and guidance codes
// without a text.
std::string qualificationExplanation(std::size_t field, std::string_view cell);

}  // namespace screens
