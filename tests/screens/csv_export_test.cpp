/*
 * Compares the CSV text of one small table with the exact bytes expected, first in memory and then
 * read back from a written file. A second test makes the write fail and checks that it throws and
 * leaves the earlier content in place. Both work in a folder created before the test and removed
 * after it.
 */
#include "screens/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

const screens::TextTable conference{{"REGISTRO", "BASE", "FUNÇÃO"},
                                    {{"000001", "1.500,00", "AÇOUGUEIRO; FRIGORÍFICO"},
                                     {"000002", "12,50", "SOLDADOR \"A\""},
                                     {"TOTAL", "1.512,50", ""}}};

// A cell holding a semicolon or a quote is wrapped in quotes, with inner quotes doubled; a decimal
// comma needs none. The empty last cell still leaves its separator before the line end.
const std::string expectedText =
    "\xEF\xBB\xBF"
    "REGISTRO;BASE;FUNÇÃO\r\n"
    "000001;1.500,00;\"AÇOUGUEIRO; FRIGORÍFICO\"\r\n"
    "000002;12,50;\"SOLDADOR \"\"A\"\"\"\r\n"
    "TOTAL;1.512,50;\r\n";

std::string contents(const std::filesystem::path& file) {
    // Text mode on Windows would turn "\r\n" into "\n" and hide a wrong line end.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CsvExportTest : public testing::Test {
  protected:
    void SetUp() override {
        // The test name is part of the path, so the two tests do not share a folder when run in
        // parallel.
        folder =
            std::filesystem::temp_directory_path() /
            ("csv-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files under the same name, which would upset the
        // count of entries.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(CsvExportTest, WritesBomHeadingsSeparatorsAndQuotedCells) {
    EXPECT_EQ(screens::csvText(conference), expectedText);
    const auto file = folder / "conferencia.csv";
    screens::writeCsvFile(file, conference);
    EXPECT_EQ(contents(file), expectedText);
    // Counts the folder's entries: one means that the ".tmp" file used while writing is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing left beside it";
}

TEST_F(CsvExportTest, AFileThatCannotBeWrittenKeepsWhatItHeld) {
    const auto file = folder / "conferencia.csv";
    { std::ofstream(file) << "anterior"; }
    // A folder in the place of the file beside it: nothing can be written there.
    std::filesystem::create_directory(folder / "conferencia.csv.tmp");
    EXPECT_THROW(screens::writeCsvFile(file, conference), std::runtime_error);
    EXPECT_EQ(contents(file), "anterior");
    // A missing parent folder is an error too, and the writer does not create it.
    EXPECT_THROW(screens::writeCsvFile(folder / "ausente" / "lista.csv", conference),
                 std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(folder / "ausente"));
}

}  // namespace
