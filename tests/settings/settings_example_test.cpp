/*
 * Keeps the example settings text in step with the store that reads and writes the real file. One
 * test saves a default screen and compares the section and key names of both texts. The other
 * writes the example to disk, loads it through the store and checks the values that reach the
 * component. Adding or removing a saved key therefore also means changing the example.
 */
#include "settings/settings_example.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "settings/settings_store.h"

namespace fs = std::filesystem;

namespace {

// "Section/Key" of every key line of a settings text; comment lines start with ";".
std::set<std::string> keysOf(const std::string& text) {
    // A set ignores order and repetition, so the comparison concerns names alone.
    std::set<std::string> keys;
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        // Splitting at "\n" leaves the "\r" of a CRLF line end. Kept, it would turn a blank line
        // into a key and leave the closing bracket in section names.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Drops both brackets: "[Geral]" has 7 characters, and 5 of them from index 1 give
            // "Geral".
            section = line.substr(1, line.size() - 2);
        } else {
            // Under [Geral], "VersaoDF=6" becomes "Geral/VersaoDF". A line without "=" is entered
            // whole.
            keys.insert(section + "/" + line.substr(0, line.find('=')));
        }
    }
    return keys;
}

// The comments of a settings text as one line.
std::string commentsOf(const std::string& text) {
    std::string comments;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The blank after ";" marks prose, so a line such as ";Salvar=0" is passed over. Joining
        // with a space lets a search match a phrase that is wrapped over two lines.
        if (line.starts_with("; ")) comments += line.substr(2) + " ";
    }
    return comments;
}

class SettingsExampleTest : public testing::Test {
protected:
    SettingsExampleTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-exemplo-" +
                   std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name())),
          store_({folder_ / "esocial.ini", folder_ / "chave.bin", (folder_ / "programa").string()}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~SettingsExampleTest() override { fs::remove_all(folder_); }

    std::string settingsText() const {
        // Binary mode keeps the line ends exactly as the store wrote them on every platform.
        std::ifstream file(folder_ / "esocial.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Must stay declared before store_, whose paths are built from it during construction.
    fs::path folder_;
    settings::SettingsStore store_;
};

TEST_F(SettingsExampleTest, NamesEveryKeyTheSettingsScreenSavesAndNoOther) {
    // Default values are enough here, because a key has to be written whatever its value is.
    store_.SaveSettings(settings::SettingsScreen{}, nullptr, "001");
    std::set<std::string> saved = keysOf(settingsText());
    saved.insert("Certificado/ArquivoChave");  // written by hand only, to move the key file

    EXPECT_EQ(keysOf(settings::exampleSettingsText((folder_ / "programa").string())), saved);
}

TEST_F(SettingsExampleTest, IsAWorkingConfigurationOfThisProgram) {
    // The same program folder goes to the example, the component and the store, so the paths
    // derived from it can be compared.
    const std::string program = (folder_ / "programa").string();
    const std::string example = settings::exampleSettingsText(program);
    std::ofstream(folder_ / "esocial.ini", std::ios::binary) << example;

    esocial::TeSocialComponent component(program);
    settings::SettingsScreen screen;
    std::string consolidation;
    store_.LoadSettings(screen, component, consolidation);

    const auto& configuration = component.Configuracoes;
    EXPECT_EQ(configuration.Geral.SSLLib(), esocial::TSSLLib::libOpenSSL);
    EXPECT_EQ(configuration.Geral.SSLXmlSignLib, esocial::TSSLXmlSignLib::xsXmlSec);
    EXPECT_EQ(configuration.Geral.VersaoDF, esocial::TVersaoeSocial::veS01_03_00);
    // The schema folder has to name the same layout version as VersaoDF above, and the component's
    // path ends in a slash.
    EXPECT_EQ(configuration.Arquivos.PathSchemas.get(), program + "/Schemas/veS01_03_00/");
    EXPECT_EQ(configuration.WebServices.SSLType, esocial::TSSLType::LT_TLSv1_2);
    EXPECT_EQ(configuration.WebServices.Tentativas, 5);
    EXPECT_EQ(configuration.WebServices.TamanhoMaximoResposta, 64);
    EXPECT_TRUE(configuration.Certificados.VerificarValidade);
    EXPECT_EQ(consolidation, "N");
    // The numbered options are explained beside their keys.
    const std::string comments = commentsOf(example);
    EXPECT_NE(comments.find("5 veS01_02_00, 6 veS01_03_00"), std::string::npos);
    EXPECT_NE(comments.find("0 tePessoaJuridica, 1 teOrgaoPublico, 2 tePessoaFisica"),
              std::string::npos);
}

}  // namespace
