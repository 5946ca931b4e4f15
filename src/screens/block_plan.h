#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "screens/record_grid.h"

namespace screens {

// The block grid consulta2 of the periodic events sent in blocks: one row per block with its
// number, the keys of its first and last record, and after a send its protocol, the reception
// date and time, the receipt and a status mark.
struct BlockGrid {
    static constexpr std::size_t columnCount = 7;
    enum Column : std::size_t { Number, FirstKey, LastKey, Protocol, ReceivedAt, Receipt, Status };
    using Row = std::array<std::string, columnCount>;

    std::array<std::string, columnCount> headings{"BLOCO", "INICIAL", "FINAL", "PROTOCOLO",
                                                  "DATA",  "RECIBO",  ""};
    std::vector<Row> rows;  // row n - 1 is block n
    std::size_t selected = 0;
};

// The record-grid rows of one block, first and last included, counted from 0.
struct BlockRange {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The blocks of a remuneration or payment list: the block table (block n is blocks[n - 1])
// and the block grid that shows it.
struct BlockPlan {
    static constexpr std::size_t blockSize = 50;

    std::vector<BlockRange> blocks;
    BlockGrid grid;
};

// The ordinary rows, up to the last one whose text does not start with "[", in blocks of 50;
// then the partners' and self-employed rows after them ("[P] ", "[A] ") in one more block. A
// list needs as many blocks as that gives: none is left out.
BlockPlan PlanBlocks(const RecordGrid& records);

}  // namespace screens
