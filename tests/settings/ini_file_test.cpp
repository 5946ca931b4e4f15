/*
 * Checks how INI settings are looked up, changed in memory and written back. The tests that read a
 * file load it and delete it at once, so their later lookups run on the copy held by IniFile.
 * Written output is compared as a whole text, because section order, key order, comments and CRLF
 * line ends are all part of what must be kept.
 */
#include "settings/ini_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using settings::IniFile;

namespace {

// Each test passes its own name, so two tests of one run do not share a file.
fs::path temporaryFile(const std::string& name) {
    return fs::temp_directory_path() /
           (name + "-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + ".ini");
}

TEST(IniFile, ReadsNumbersAndBooleansTheWayTheSettingsDo) {
    const auto file = temporaryFile("read");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before load reads it.
    std::ofstream(file) << "[Geral]\r\nSalvar=0\r\nExibirErroSchema=7\r\nRetirarAcentos=sim\r\n"
                           "VersaoDF= 5 \r\nTipoEmpregador=x\r\n; comment\r\n[WebService]\r\n"
                           "Aguardar=\r\n";
    const IniFile ini = IniFile::load(file);
    fs::remove(file);

    EXPECT_FALSE(ini.readBool("Geral", "Salvar", true));
    // A nonzero number such as 7 counts as true, and section and key names match in any letter
    // case.
    EXPECT_TRUE(ini.readBool("geral", "exibirerroschema", false));
    EXPECT_TRUE(ini.readBool("Geral", "RetirarAcentos", true));  // not a number: missing
    EXPECT_FALSE(ini.readBool("Geral", "Nada", false));
    // The blanks around the value are ignored: " 5 " gives 5.
    EXPECT_EQ(ini.readInteger("Geral", "VersaoDF", 0), 5);
    EXPECT_EQ(ini.readInteger("Geral", "TipoEmpregador", 3), 3);
    // A key that is present but empty gives the empty text, not the default. The default is for a
    // missing key or section, as in the next check.
    EXPECT_EQ(ini.readString("WebService", "Aguardar", "0"), "");
    EXPECT_EQ(ini.readString("Proxy", "Host", "padrão"), "padrão");
}

TEST(IniFile, WritesInOrderAndReadsBackWhatItWrote) {
    IniFile ini;
    ini.writeInteger("Certificado", "SSLLib", 1);
    ini.writeString("Certificado", "Caminho", "C:\\certs\\empresa.pfx");
    ini.writeBool("Geral", "Salvar", true);
    ini.writeString("Geral", "FormatoAlerta", "TAG:%TAG% = %MSG%");
    // Writing a key again replaces its value in place: SSLLib becomes 2 but stays ahead of
    // Caminho, even though another section was written in between.
    ini.writeInteger("Certificado", "SSLLib", 2);
    EXPECT_EQ(ini.text(),
              "[Certificado]\r\nSSLLib=2\r\nCaminho=C:\\certs\\empresa.pfx\r\n\r\n"
              "[Geral]\r\nSalvar=1\r\nFormatoAlerta=TAG:%TAG% = %MSG%\r\n");

    const auto file = temporaryFile("write");
    ini.save(file);
    const IniFile again = IniFile::load(file);
    fs::remove(file);
    EXPECT_EQ(again.text(), ini.text());
    EXPECT_FALSE(fs::exists(fs::path(file).concat(".tmp")));
}

TEST(IniFile, KeepsItsCommentsWhenChangedAndSaved) {
    const auto file = temporaryFile("comments");
    std::ofstream(file) << "; cabeçalho\r\n\r\n[Geral]\r\n; a versão do leiaute\r\nVersaoDF=5\r\n"
                           ";Salvar=0\r\n";
    IniFile ini = IniFile::load(file);
    fs::remove(file);
    ini.writeInteger("Geral", "VersaoDF", 6);
    // ";Salvar=0" is a comment and not a key, so this write adds a new line at the end of the
    // section and leaves the comment untouched.
    ini.writeBool("Geral", "Salvar", true);

    EXPECT_EQ(ini.text(),
              "; cabeçalho\r\n\r\n[Geral]\r\n; a versão do leiaute\r\nVersaoDF=6\r\n;Salvar=0\r\n"
              "Salvar=1\r\n");
    EXPECT_EQ(ini.value("Geral", ";Salvar"), std::nullopt);
}

TEST(IniFile, RefusesALineBreakInAValue) {
    IniFile ini;
    // Written as it is, this value would read back as a new [Proxy] section.
    EXPECT_THROW(ini.writeString("Geral", "FormatoAlerta", "a\r\n[Proxy]"), std::invalid_argument);
}

}  // namespace
