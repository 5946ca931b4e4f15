/*
 * Runs the XML import window from its opening state to rows stored in the database. The fixture
 * fills a small payroll and writes an S-2240 document for the same worker; the test then clicks
 * carregar, montar and importar in that order, because montar is disabled until a file is loaded
 * and importar is disabled at opening. The result is checked in the window's grids, in the
 * recorded prompt messages and by a query over a new connection.
 */
#include "app/carregar_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "payroll/records.h"
#include "support/payroll_rows.h"
#include "support/representative_events.h"
#include "support/s2240_documents.h"
#include "window_fixture.h"

namespace {

// A welder of role "010" in the payroll of company "001", and the application started on it.
class CarregarXmlTest : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createPayrollTables(session);
        test_support::insertRow(session, "CTBEMPR2",
                                {{"E_CO", "001"}, {"E_NO", "METALURGICA"}, {"E_ATIVA2", "S"}});
        test_support::insertRow(session, "FOLCONDI", {{"C_CO", "01"}, {"C_DE", "ATIVO"}});
        test_support::insertRow(session, "FOLFUNCA", {{"F_CO", "010"}, {"F_DE", "SOLDADOR"}});
        // FP_FUN and FP_CON point to the role and condition rows inserted above. FP_CIC and FP_COD
        // repeat the CPF and registration written into the document below.
        test_support::insertRow(session, "FOLFUNCI",
                                {{"FP_EMP", "001"},
                                 {"FP_COD", "000123"},
                                 {"FP_CIC", "11144477735"},
                                 {"FP_FUN", "010"},
                                 {"FP_CON", "01"}});
        fixture.application().start(fixture.database().startArguments("001"));
        test_support::configureForVersion(fixture.application().component(),
                                          esocial::TVersaoeSocial::veS01_02_00);
        document_ = fixture.folder() / "soldador.xml";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file.
        std::ofstream(document_) << test_support::s2240Document(
            test_support::s2240Event("11144477735", "000123",
                                     test_support::noiseAgent() + test_support::chemicalAgent(),
                                     test_support::responsible("33366699957", "4", "CRM12345")),
            "es");
    }

    app_test::WindowFixture fixture;
    std::filesystem::path document_;
};

TEST_F(CarregarXmlTest, LoadsAssemblesAndImportsTheChosenDocument) {
    app::TCarregar_XML window(fixture.application(), fixture.prompt);
    // Stands in for the file dialog, so the click on carregar gets the document at once.
    window.chooseFiles = [this] { return QStringList{QString::fromStdString(document_.string())}; };
    EXPECT_EQ(window.windowTitle(), "Importar XML - Evento: S-2240");
    EXPECT_FALSE(window.montar->isEnabled());
    EXPECT_FALSE(window.importar->isEnabled());

    window.carregar->click();
    ASSERT_TRUE(window.montar->isEnabled());
    window.montar->click();

    EXPECT_EQ(window.txts->item(0, 1)->text(), "Ok");
    // The sizes are asserted first because item() returns null for a cell outside the table or
    // never filled.
    ASSERT_EQ(window.consulta->columnCount(), 29);
    ASSERT_EQ(window.consulta->rowCount(), 3);
    EXPECT_EQ(window.consulta->horizontalHeaderItem(5)->text(), "AG NOCIVO");
    EXPECT_EQ(window.consulta->item(1, 16)->text(), "67890");
    EXPECT_EQ(fixture.prompt.messages.back(), "Fim do Carregamento");
    ASSERT_TRUE(window.importar->isEnabled());
    window.show();
    app_test::saveScreenshot(window, "importar-xml-s2240.png");

    window.importar->click();
    EXPECT_EQ(fixture.prompt.messages.back(), "Fim da importação.");
    auto session = fixture.database().connect();
    // The count equals the three rows assembled in the grid above.
    EXPECT_EQ(payroll::Query(session, "SELECT EPI_SEQ FROM FOLFUNCA_EPI").records().size(), 3u);
}

}  // namespace
