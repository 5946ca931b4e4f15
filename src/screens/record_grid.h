#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace screens {

// The record grid of the working screen: a title, column headings and rows of six text cells —
// key, text, protocol, its date and time, receipt, and a mark — with one row selected. The
// pending lists and the sent-batch browser fill it; the run and the receipt recording read and
// write its cells. Rows are counted from 0; a row with an empty key is an empty row. A screen may
// keep values of its own in cells after the six shown ones: they move with their row.
class RecordGrid {
  public:
    static constexpr std::size_t columnCount = 6;
    static constexpr std::size_t initialRows = 25;
    enum Column : std::size_t { Key, Text, Protocol, SentAt, Receipt, Mark };
    using Row = std::vector<std::string>;

    explicit RecordGrid(std::string title = {});

    const std::string& title() const { return title_; }
    const std::vector<std::string>& headings() const { return headings_; }
    void setKeyHeadings(std::string key, std::string text);

    const std::vector<Row>& rows() const { return rows_; }
    Row& row(std::size_t index) {
        keyIndex_.reset();
        return rows_.at(index);
    }
    const Row& row(std::size_t index) const { return rows_.at(index); }
    // The rows holding a record, without the empty ones the grid starts with.
    std::vector<Row> filledRows() const;

    std::size_t selectedRow() const { return selected_; }
    void select(std::size_t index) { selected_ = index; }

    // A click on a column heading: the rows are ordered by that column's text, whole rows
    // moving together; empty rows stay at the end.
    void sortByColumn(std::size_t column);

  protected:
    // The first row holding the key, else the first empty row, else a new row at the end; the
    // caller writes the key into an empty row it gets.
    Row& rowFor(const std::string& key);
    // The first empty row, else a new row at the end.
    Row& nextEmptyRow();

  private:
    // Where rowFor finds the rows of a list of thousands without scanning the grid for each:
    // the first row of each key and where the search for an empty row resumes. Dropped when the
    // rows are reached or reordered from outside, and built again at the next rowFor.
    struct KeyIndex {
        std::unordered_map<std::string, std::size_t> keyRows;
        std::size_t emptySearchStart = 0;
    };

    std::string title_;
    std::vector<std::string> headings_{"REGISTRO", "NOME",   "ULTIMO PROTOCOLO",
                                       "DATA",     "RECIBO", ""};
    std::vector<Row> rows_;
    std::size_t selected_ = 0;
    std::optional<KeyIndex> keyIndex_;
};

}  // namespace screens
