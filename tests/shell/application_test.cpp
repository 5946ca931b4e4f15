/*
 * Runs the application object against a temporary settings folder and a test database, and checks
 * where a setting ends up: in the component, the build context, the INI file or the company's row.
 * The fixture writes the INI file and creates the tables, application() builds the object over
 * both, and start then loads one company. What a test wants loaded must be in the file or the row
 * before start. The suite is repeated for each backend.
 */
#include "shell/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "payroll/company_parameters.h"
#include "support/counter_fixture.h"
#include "support/test_database.h"

namespace fs = std::filesystem;
using test_support::Backend;
using test_support::TestDatabase;

namespace {

class ApplicationTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        // Backend and test name keep the folders of different tests apart. The name of a
        // parameterised test contains a slash, so the path gains a level and needs
        // create_directories.
        folder_ =
            fs::temp_directory_path() /
            ("esocial-app-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
             "-" + test_support::backendName(GetParam()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // an application opens it.
        std::ofstream(folder_ / "esocial.ini")
            << "[Geral]\r\nIdEmpregador=11111111000191\r\nVersaoDF=5\r\n";
        database_ = std::make_unique<TestDatabase>(GetParam());
        auto session = database_->connect();
        test_support::createCounterFixture(session);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Calls create() but leaves start() to the test, which can thus use the settings screen with
    // no company loaded.
    std::unique_ptr<shell::Application> application() {
        auto created = std::make_unique<shell::Application>(
            settings::SettingsLocation{folder_ / "esocial.ini", folder_ / "chave.bin",
                                       folder_.string()},
            database_->odbc());
        created->create();
        return created;
    }

    // Opens the file anew for each call, so it shows what the application has written since. A
    // file that can't be opened gives an empty string.
    std::string settingsText() const {
        std::ifstream file(folder_ / "esocial.ini");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder_;
    std::unique_ptr<TestDatabase> database_;
};

TEST_P(ApplicationTest, ACompanyWithoutParametersLeavesTheSettingsFileAlone) {
    // Read before application(), so a write made by create() would be noticed too.
    const std::string before = settingsText();
    auto app = application();
    app->start(database_->startArguments("001"));
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(app->component().Configuracoes.Geral.IdEmpregador, "11111111000191");
}

TEST_P(ApplicationTest, TheBuildersReadTheCompanyAndTheSettingsOfTheWindow) {
    // The file so far ends inside [Geral], so the appended Consolidar belongs to that section.
    std::ofstream(folder_ / "esocial.ini", std::ios::app)
        << "Consolidar=S\r\n[SoftwareHouse]\r\nCNPJ=11222333000181\r\nRazaoSocial=FOLHA LTDA\r\n";
    auto app = application();
    app->start(database_->startArguments("002"));

    const builders::BuildContext context = app->buildContext();
    EXPECT_EQ(context.companyCode, "002");
    EXPECT_EQ(context.consolidationFlag, "S");
    EXPECT_EQ(context.employerNumber, "11111111000191");
    EXPECT_EQ(context.version, esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_TRUE(context.companySelectorText.starts_with("002")) << context.companySelectorText;
    EXPECT_EQ(context.softwareHouse.cnpj, "11222333000181");
    EXPECT_EQ(context.softwareHouse.razaoSocial, "FOLHA LTDA");
    EXPECT_TRUE(context.recordKey.empty());
}

TEST_P(ApplicationTest, ACompanysParametersOverrideTheSettingsFile) {
    {
        auto session = database_->connect();
        auto app = application();
        // This first application serves to turn the typed password into its stored form. It shares
        // the folder, key path included, with the one started below, which must get the plain
        // password back.
        app->settingsScreen().edtSenha = "senha-da-empresa";
        payroll::saveCompanyParameters(
            session, "002",
            {"22222222000191", "33333333000191", "ABC123", "texto",
             app->settingsStore().companyParameters(app->settingsScreen()).certificatePassword,
             (folder_ / "esocial-002").string(), (folder_ / "eventos-002").string()});
    }
    auto app = application();
    app->start(database_->startArguments("002"));

    const auto& configuration = app->component().Configuracoes;
    EXPECT_EQ(configuration.Geral.IdEmpregador, "22222222000191");
    EXPECT_EQ(configuration.Geral.IdTransmissor, "33333333000191");
    EXPECT_EQ(configuration.Certificados.NumeroSerie, "ABC123");
    EXPECT_EQ(configuration.Certificados.Senha, "senha-da-empresa");
    EXPECT_EQ(configuration.Arquivos.PatheSocial.get(), (folder_ / "esocial-002").string() + "/");
    const std::string text = settingsText();
    // Starting the company has rewritten the INI file with its number, but the password must not
    // appear there in plain text.
    EXPECT_NE(text.find("IdEmpregador=22222222000191"), std::string::npos);
    EXPECT_EQ(text.find("senha-da-empresa"), std::string::npos);
}

TEST_P(ApplicationTest, SavingTheSettingsGivesTheCompanyItsRow) {
    auto app = application();
    app->start(database_->startArguments("001"));
    app->settingsScreen().edtIdTransmissor = "44444444000191";
    app->settingsScreen().edtSenha = "segredo";
    app->saveSettings();

    auto session = database_->connect();
    const auto row = payroll::readCompanyParameters(session, "001");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->employerId, "11111111000191");
    EXPECT_EQ(row->transmitterId, "44444444000191");
    EXPECT_TRUE(row->certificatePassword.starts_with("ENC1:"));

    // A second save has to update the row: the new transmitter is read back and the count stays at
    // 1.
    app->settingsScreen().edtIdTransmissor = "55555555000191";
    app->saveSettings();
    EXPECT_EQ(payroll::readCompanyParameters(session, "001")->transmitterId, "55555555000191");
    long long rows = 0;
    session.sql() << "SELECT COUNT(*) FROM ESOCIAL_PARAM", soci::into(rows);
    EXPECT_EQ(rows, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ApplicationTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
