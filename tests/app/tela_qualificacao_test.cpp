/*
 * Takes the qualification panel through both directions of the exchange: writing a company's
 * worker file, and reading a returned file into a grid that marks problems, explains them and
 * feeds a report. Both start from a database with two workers and a window that has finished
 * starting. The files are written and read as raw bytes, because separators, line ends and the
 * character encoding are part of what is tested.
 */
#include "app/tela_qualificacao.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>
#include <fstream>

#include "reports/qualification_report_pdf.h"
#include "support/counter_fixture.h"
#include "support/payroll_rows.h"
#include "window_fixture.h"

namespace {

class TelaQualificacaoTest : public testing::Test {
  protected:
    // Adds two workers to the basic tables. One has accents in the name and the other has none, so
    // the output check can use a name whose bytes do not depend on the encoding.
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
        // Both workers refer to this row through FP_CON, so it is inserted before them.
        test_support::insertRow(session, "FOLCONDI", {{"C_CO", "Q1"}, {"C_AT", "0"}});
        const char* workers[][4] = {{"Q00001", "JOSÉ CONCEIÇÃO", "12345678909", "1980-02-01"},
                                    {"Q00002", "ANA PAULA", "98765432100", "1991-12-31"}};
        for (const auto& [code, name, cpf, birth] : workers) {
            test_support::insertRow(session, "FOLFUNCI",
                                    {{"FP_EMP", "001"},
                                     {"FP_COD", code},
                                     {"FP_NOM", name},
                                     {"FP_COMPLETO", name},
                                     {"FP_CIC", cpf},
                                     {"FP_PIS", "12011223344"},
                                     {"FP_D13", birth},
                                     {"FP_CAT", "101"},
                                     {"FP_CON", "Q1"}});
        }
    }

    // Brings the window to the state the tests start from. The button is clicked only once the
    // window has started, and the failed checks here do not stop the test, since a function that
    // returns a value cannot use the fatal ones.
    app::TelaQualificacao& opened() {
        app::TMenuPrinc& window = fixture.window();
        window.resize(1280, 760);
        window.show();
        EXPECT_TRUE(app_test::waitUntil([&] { return window.started(); }));
        EXPECT_TRUE(window.btnQualificacao->isVisible());
        EXPECT_TRUE(window.btnQualificacao->isEnabled());
        window.btnQualificacao->click();
        EXPECT_EQ(window.openPanel(), window.tela2);
        return *window.tela2;
    }

    app_test::WindowFixture fixture;
};

TEST_F(TelaQualificacaoTest, QualificacaoWritesTheCompanysFileInTheChosenFolder) {
    app::TelaQualificacao& panel = opened();
    EXPECT_EQ(panel.edtArquivo->text(), "ESOCIAL_001.TXT");
    EXPECT_TRUE(panel.edtArquivo->isReadOnly());
    // The panel supplies the file name, which is read-only; only the folder is chosen.
    panel.edtLocalizacao->setText(QString::fromStdString(fixture.folder().string()));

    panel.btnGerarArquivo->click();

    EXPECT_EQ(fixture.prompt.messages,
              (std::vector<std::string>{"Fim do Processo. Arquivo Gerado com Sucesso!"}));
    std::ifstream file(fixture.folder() / "ESOCIAL_001.TXT", std::ios::binary);
    // Reading in binary mode keeps the carriage returns, so the line end can be compared too.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // The birth date 1991-12-31 is written as 31121991, day first and without separators.
    EXPECT_NE(bytes.find("98765432100;12011223344;ANA PAULA;31121991\r\n"), std::string::npos);
    EXPECT_EQ(panel.progresso->value(), panel.progresso->maximum());
    app_test::saveScreenshot(fixture.window(), "qualificacao-saida.png");
}

// Reads one record with problems and one without, then follows the problems through the colours,
// the explanations and the report lines.
TEST_F(TelaQualificacaoTest, ReturnFileFillsTheGridPaintsProblemsAndPrints) {
    app::TelaQualificacao& panel = opened();
    const auto returned = fixture.folder() / "retorno.txt";
    // The accented letters are single Latin-1 bytes, such as C9 for É, and must appear in the grid
    // as proper text. The first line holds column names and does not become a record. Each record
    // has 21 values, matching the grid's 21 columns.
    std::ofstream(returned, std::ios::binary)
        << "\"CPF\";\"NIS\";\"NOME\"\r\n"
           "\"12345678909\";\"12011223344\";\"JOS\xC9 CONCEI\xC7\xC3O\";\"01021980\";\"1\";\"0\";"
           "\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";"
           "\"1   JOSE DA CONCEICAO\";\"1\";\"2\"\r\n"
           "\"98765432100\";\"12011223344\";\"ANA PAULA\";\"31121991\";\"0\";\"0\";\"0\";\"0\";"
           "\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"0\";\"\";\"\"\r\n";
    panel.paginas->setCurrentIndex(1);
    // Processing is possible only after a file was chosen.
    EXPECT_FALSE(panel.btnProcessar->isEnabled());
    panel.chooseReturnFile(QString::fromStdString(returned.string()));
    // The panel shows the file name in capitals.
    EXPECT_TRUE(panel.edtNomeArquivo->text().endsWith("RETORNO.TXT"));
    ASSERT_TRUE(panel.btnProcessar->isEnabled());

    panel.btnProcessar->click();

    EXPECT_EQ(fixture.prompt.messages, (std::vector<std::string>{"Fim do Processamento."}));
    const QAbstractItemModel& grid = *panel.arq_processado->model();
    EXPECT_EQ(grid.columnCount(), 21);
    // Two records were read, so most of the twelve rows are blank.
    EXPECT_EQ(grid.rowCount(), 12);
    EXPECT_EQ(grid.headerData(20, Qt::Horizontal).toString(), "ORIENT_NIS");
    EXPECT_EQ(grid.index(0, 2).data().toString(), "JOSÉ CONCEIÇÃO");
    // The file's 01021980 is shown with separators, as 01/02/1980.
    EXPECT_EQ(grid.index(0, 3).data().toString(), "01/02/1980");
    // A cell without a background gives a default brush, whose colour is not yellow, so unpainted
    // cells need no special case.
    const auto yellow = [&](int row, int column) {
        return grid.index(row, column).data(Qt::BackgroundRole).value<QBrush>().color() ==
               QColor(Qt::yellow);
    };
    // Counting from 0, value 4 of the first record is "1" and is painted, while value 5 is "0" and
    // is not. Column 18 holds a text that begins with 1 and is painted as well.
    EXPECT_TRUE(yellow(0, 4)) << "NIS_INV 1";
    EXPECT_FALSE(yellow(0, 5)) << "CPF_INV 0";
    EXPECT_TRUE(yellow(0, 18)) << "CPF_NOME";
    EXPECT_FALSE(yellow(1, 4));
    EXPECT_FALSE(yellow(0, 2)) << "the worker's own fields are never painted";
    ASSERT_TRUE(panel.btnImprimir->isEnabled());

    // Removes the message about the end of processing, so only the explanations are compared.
    fixture.prompt.messages.clear();
    panel.explainCell(grid.index(0, 4));
    panel.explainCell(grid.index(0, 20));
    // Three cells are asked about but two messages are expected, because the worker's own CPF has
    // nothing to explain.
    panel.explainCell(grid.index(0, 0));
    EXPECT_EQ(fixture.prompt.messages,
              (std::vector<std::string>{"NIS\r\nInválido",
                                        "Atualizar o Cadastro NIS da CEF\r\nUtilizar Cadastro NIS "
                                        "Empresa pelo Conectividade ou agência da CEF"}));
    app_test::saveScreenshot(fixture.window(), "qualificacao-retorno.png");

    std::vector<screens::QualificationReportLine> shown;
    // Replaces the display of the report, so the lines can be caught without a preview window that
    // would wait for a user.
    panel.showReport = [&](const auto& lines) { shown = lines; };
    panel.btnImprimir->click();
    // Without the filter the clean worker is reported too, which makes two lines.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].cpf, "12345678909");
    // The code in front of the returned name is left out, and the name follows the text for the
    // invalid NIS.
    EXPECT_EQ(shown[0].evento, " NIS Inválido JOSE DA CONCEICAO  ");

    // The report as the preview shows it, for people to look at.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* device) {
        // A fixed date keeps the picture the same on each run.
        reports::drawQualificationReport(*device, shown, QDate(2026, 12, 15));
    });
    preview.resize(1200, 850);
    preview.fitToWidth();
    // The preview asks for its pages through the signal connected above, so the connection has to
    // be made before this call.
    preview.updatePreview();
    app_test::saveScreenshot(preview, "qualificacao-relatorio.png");
}

// A record whose checks are all 0 is dropped when only inconsistencies are wanted, which leaves
// nothing to print.
TEST_F(TelaQualificacaoTest, OnlyInconsistenciesWithACleanFileLeavesPrintingOff) {
    app::TelaQualificacao& panel = opened();
    const auto returned = fixture.folder() / "limpo.txt";
    // This file has neither quotes nor a line of column names, unlike the one in the previous
    // test.
    std::ofstream(returned, std::ios::binary)
        << "12345678909;12011223344;JOSE;01021980;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;;\r\n";
    panel.chooseReturnFile(QString::fromStdString(returned.string()));
    // The filter is set before processing, because that is when the grid is filled.
    panel.chkSomenteInconsistencias->setChecked(true);

    panel.btnProcessar->click();

    // The first cell is blank although the file holds a record, so the filter has removed it.
    EXPECT_EQ(panel.arq_processado->model()->index(0, 0).data().toString(), "");
    EXPECT_FALSE(panel.btnImprimir->isEnabled());
}

}  // namespace
