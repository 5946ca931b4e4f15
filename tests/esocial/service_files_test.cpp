/*
 * Checks how copies of service messages are named and stored: names are reduced to harmless
 * characters, an existing copy is kept by numbering the new one, and a call prefix is chosen that
 * no copy uses yet. The fixture works in a randomly named temporary folder that is removed after
 * each test.
 */
#include "esocial/services/service_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace esocial;

namespace {

namespace fs = std::filesystem;

// A leading dot and each byte outside the kept set become an underscore. In ../../etc/passwd the
// first dot and the three slashes change, giving _._.._etc_passwd; the ã of São is two bytes in
// UTF-8 and so gives two underscores.
TEST(SafeFileName, KeepsLettersDigitsDotsDashesAndUnderscoresOnly) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"1.2.202403.0000000000000000001-sit.xml", "1.2.202403.0000000000000000001-sit.xml"},
        {"ID1A2B3C4D5E6F70002024030514070900001-S5001.xml",
         "ID1A2B3C4D5E6F70002024030514070900001-S5001.xml"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"..\\..\\Windows\\x.xml", "_._.._Windows_x.xml"},
        {"/tmp/x.xml", "_tmp_x.xml"},
        {"C:x.xml", "C_x.xml"},
        {".oculto.xml", "_oculto.xml"},
        {"..", "_."},
        {"São Paulo.xml", "S__o_Paulo.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(safeFileName(c.name), c.safe);
    }
}

class ServiceFileTest : public testing::Test {
  protected:
    ServiceFileTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-copias-" + std::to_string(std::random_device{}()))) {}
    ~ServiceFileTest() override {
        // With an error code remove_all does not throw on a failed removal, which would end the
        // program from a destructor.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // Lies one level below folder_ and is not created here, so writing has to create it. A name
    // that climbed out with ../ would land in folder_, where a test can see it and the clean-up
    // still reaches it.
    std::string folder() const { return (folder_ / "copias").string(); }
    static std::string text(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    fs::path folder_;
};

TEST_F(ServiceFileTest, ACopyNeverReplacesAnother) {
    const fs::path first = writeServiceFile(folder(), "20261214083000-rec.xml", "um");
    const fs::path second = writeServiceFile(folder(), "20261214083000-rec.xml", "dois");
    const fs::path third = writeServiceFile(folder(), "20261214083000-rec.xml", "três");
    EXPECT_EQ(first.filename(), "20261214083000-rec.xml");
    EXPECT_EQ(second.filename(), "20261214083000-rec-2.xml");
    EXPECT_EQ(third.filename(), "20261214083000-rec-3.xml");
    EXPECT_EQ(text(first), "um");
    EXPECT_EQ(text(second), "dois");
    EXPECT_EQ(text(third), "três");
}

TEST_F(ServiceFileTest, ANameWithFoldersIsWrittenInsideTheFolder) {
    const fs::path written = writeServiceFile(folder(), "../fora.xml", "x");
    EXPECT_EQ(written, fs::path(folder()) / "_._fora.xml");
    EXPECT_FALSE(fs::exists(folder_ / "fora.xml"));
}

// A prefix is free only if no file exists for it with any of the endings. The -rec copy takes the
// plain prefix and the -env-lot copy takes -2, which leaves -3; the prefix is also cleaned like a
// file name.
TEST_F(ServiceFileTest, ACallPrefixIsOneNoCopyUsesYet) {
    const std::vector<std::string> endings{"-env-lot.xml", "-rec.xml"};
    EXPECT_EQ(unusedPrefix(folder(), "20261214083000", endings), "20261214083000");
    writeServiceFile(folder(), "20261214083000-rec.xml", "");
    EXPECT_EQ(unusedPrefix(folder(), "20261214083000", endings), "20261214083000-2");
    writeServiceFile(folder(), "20261214083000-2-env-lot.xml", "");
    EXPECT_EQ(unusedPrefix(folder(), "20261214083000", endings), "20261214083000-3");
    EXPECT_EQ(unusedPrefix(folder(), "../1.2.3", endings), "_._1.2.3");
}

}  // namespace
