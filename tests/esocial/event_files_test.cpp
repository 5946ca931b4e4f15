/*
 * Checks where event files go and what they look like: the folder built from the storage options,
 * the file name built from the Id, and the line breaks written. Most cases set options on a
 * TArquivosConfeSocial and pass it to an EventFolderRule with a date and two inscriptions. The
 * rule holds on to the options of its first computation, so tests that compare options need a new
 * rule each time.
 */
#include "esocial/events/event_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace esocial;
namespace fs = std::filesystem;

namespace {

class EventFilesTest : public testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("esocial-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Applies one set of options and returns the resulting folder for 5 March 2024. The parameter
    // is a plain function pointer, so the lambdas passed in cannot capture anything. A new rule is
    // made per call, or the options of the first case would be used for all later ones.
    std::string folderWith(void (*configure)(TArquivosConfeSocial&), const std::string& base) {
        TArquivosConfeSocial files("/program");
        files.PatheSocial.set(base);
        configure(files);
        EventFolderRule rule;
        return rule.folderFor(files, {2024, 3, 5}, "12.345.678/0001-90", "99888777000166");
    }

    fs::path base_;
};

TEST_F(EventFilesTest, AddsOneLevelPerSwitchedOnOption) {
    const std::string base = base_.string() + "/";
    const struct {
        void (*configure)(TArquivosConfeSocial&);
        std::string expected;
    } cases[] = {
        {[](TArquivosConfeSocial&) {}, base},
        {[](TArquivosConfeSocial& f) { f.setSepararPorMes(true); }, base + "202403/"},
        {[](TArquivosConfeSocial& f) {
             // Year and month are separate levels when both are on, giving 2024/03/05, whereas the
             // month alone gives the single level 202403. Switching on days also switches on
             // months, which is why the month is not set here.
             f.SepararPorAno = true;
             f.setSepararPorDia(true);
         },
         base + "2024/03/05/"},
        {[](TArquivosConfeSocial& f) { f.SepararPorCNPJ = true; }, base + "12345678000190/"},
        {[](TArquivosConfeSocial& f) { f.AdicionarLiteral = true; }, base + "eSocial/"},
    };
    for (const auto& expected : cases) {
        const auto folder = folderWith(expected.configure, base_.string());
        EXPECT_EQ(folder, expected.expected);
        // folderFor creates the folder as well as naming it.
        EXPECT_TRUE(fs::is_directory(folder));
    }
    // A base that already ends in eSocial does not get the literal a second time.
    EXPECT_EQ(folderWith([](TArquivosConfeSocial& f) { f.AdicionarLiteral = true; },
                         base_.string() + "/eSocial"),
              base + "eSocial/");
}

TEST_F(EventFilesTest, TheCnpjLevelKeepsTheLettersOfAnAlphanumericCnpj) {
    TArquivosConfeSocial files("/program");
    files.PatheSocial.set(base_.string());
    files.SepararPorCNPJ = true;
    EXPECT_EQ(EventFolderRule().folderFor(files, {2026, 7, 10}, "12.ABC.345/0001-88", ""),
              base_.string() + "/12ABC345000188/");
    // With an empty first inscription the second one is used. Punctuation is dropped in the first
    // call, so both give 12ABC345000188.
    EXPECT_EQ(EventFolderRule().folderFor(files, {2026, 7, 10}, "", "12ABC345000188"),
              base_.string() + "/12ABC345000188/");
}

TEST_F(EventFilesTest, TheOptionsInForceAtTheFirstComputationStay) {
    TArquivosConfeSocial files("/program");
    files.PatheSocial.set(base_.string());
    EventFolderRule rule;
    rule.folderFor(files, {2024, 3, 5}, "", "");
    files.setSepararPorMes(true);
    // Months were switched on after the first call, yet the same rule still returns the base
    // folder without 202403.
    EXPECT_EQ(rule.folderFor(files, {2024, 3, 5}, "", ""), base_.string() + "/");
}

TEST(EventFilesSettings, DaysNeedMonths) {
    TArquivosConfeSocial files("/program/");
    files.setSepararPorDia(true);
    EXPECT_TRUE(files.SepararPorMes());
    // The dependency works in both directions: switching off months also switches off days.
    files.setSepararPorMes(false);
    EXPECT_FALSE(files.SepararPorDia());
    // The program folder was given with a trailing slash, and the default paths do not double it.
    EXPECT_EQ(files.PathSchemas.get(), "/program/Schemas/");
    EXPECT_EQ(files.PathSalvar.get(), "/program/Docs/");
}

TEST_F(EventFilesTest, FilesAreNamedAfterTheIdAndWrittenWithCrLf) {
    EXPECT_EQ(eventFileName("ID1123456780000002024030514070900042", "S-2200", 0),
              "1123456780000002024030514070900042-S-2200-0");
    // Two employers whose CNPJs differ only in letters never share a name.
    EXPECT_EQ(eventFileName("ID112ABC3450000002026071014070900042", "S-1000", 1),
              "112ABC3450000002026071014070900042-S-1000-1");
    EXPECT_NE(eventFileName("ID112ABC3450000002026071014070900042", "S-1000", 1),
              eventFileName("ID112XYZ3450000002026071014070900042", "S-1000", 1));
    // SetUp removed the folder, so it has to be made before a file can be written in it.
    fs::create_directories(base_);
    const auto path = (base_ / "doc.xml").string();
    // The text mixes LF, CR LF and a lone CR. Each becomes exactly one CR LF, with no doubling of
    // the pair that was already right, and one more is added at the end.
    writeDocumentFile(path, "<a>\n<b/>\r\n<c/>\r</a>");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "<a>\r\n<b/>\r\n<c/>\r\n</a>\r\n");
}

}  // namespace
