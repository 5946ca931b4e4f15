/*
 * Exercises the S-1200 conference and the pending employees list on a started main window. SetUp
 * puts payroll bases, protocol rows and workers into the database before the window starts, and
 * the expected grids and texts follow from those rows. Each test opens a panel by its button, runs
 * the search and reads the result from the widgets. Two of the tests also save a CSV through a
 * real file dialog, answered by a timer, and compare the bytes of the file.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QSignalSpy>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/main_window.h"
#include "dialog_answers.h"
#include "screens/protocol_log.h"
#include "support/counter_fixture.h"
#include "support/payroll_rows.h"
#include "window_fixture.h"

namespace {

// Binary mode keeps "\r\n" and the leading mark as they are on disk, which the CSV checks depend
// on. A file that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The company 001 of the counters with a month of payroll and three active workers, one of
// them admitted.
class ConferencePanelsTest : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
        const auto insert = [&](const std::string& table, const test_support::PayrollRow& row) {
            test_support::insertRow(session, table, row);
        };
        // The rows cover both bases filled (000010, 000012), only the FGTS base (000011) and
        // neither (000013). The last one must not appear in the conference.
        const struct {
            const char* worker;
            const char* inss;
            const char* fgts;
        } payroll[] = {{"000010", "3250.40", "3250.40"},
                       {"000011", "0", "1500"},
                       {"000012", "1412", "1412"},
                       {"000013", "0", "0"}};
        for (const auto& row : payroll) {
            insert("FOLMOVIM", {{"F_EMP", "001"},
                                {"F_ANO", "2024"},
                                {"F_MES", "03"},
                                {"F_COD", row.worker},
                                {"F_BIN", row.inss},
                                {"F_BIA", "0"},
                                {"F_BFG", row.fgts}});
        }
        // Matches worker 000010 in competence 202403, so this is the only conference line with a
        // protocol and a receipt.
        insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                           {"PD_REG", "S-1200"},
                                           {"PD_COD", "202403"},
                                           {"PD_FUN", "000010"},
                                           {"PD_PROTOCOL", "1.2.202404.0000000000000000123"},
                                           {"PD_RECIBO", "1.2.0000000000000004567"}});

        insert("FOLFUNCA", {{"F_CO", "010"}, {"F_DE", "OPERADOR DE MÁQUINAS"}});
        insert("FOLCONDI", {{"C_CO", "01"}, {"C_DE", "NORMAL"}, {"C_AT", "0"}});
        for (const auto& [code, name] :
             {std::pair{"000010", "JOÃO DA SILVA"}, std::pair{"000011", "MARIA SOUZA"},
              std::pair{"000012", "ANTÔNIO PEREIRA"}}) {
            insert("FOLFUNCI", {{"FP_EMP", "001"},
                                {"FP_COD", code},
                                {"FP_NOM", name},
                                {"FP_CAT", "101"},
                                {"FP_FUN", "010"},
                                {"FP_CON", "01"}});
        }
        // The admission receipt for 000011 is what keeps that worker out of the pending list.
        screens::ProtocolRow admitted;
        admitted.companyCode = "001";
        admitted.event = "S-2200";
        admitted.code = "000011";
        // tm_year counts from 1900, so 2024 is stored as 124.
        admitted.sentAt.tm_year = 2024 - 1900;
        admitted.sentAt.tm_mday = 10;
        admitted.protocol = "1.2.202401.0000000000000000001";
        admitted.receipt = "1.2.0000000000000000001";
        screens::insertProtocolRow(session, admitted);
    }

    app::TMenuPrinc& startedWindow() {
        app::TMenuPrinc& window = fixture.window();
        window.show();
        // The window starts by itself after show(), from the event loop. EXPECT is used because
        // the ASSERT macros need a function that returns void; a failure is recorded and the test
        // goes on.
        EXPECT_TRUE(app_test::waitUntil([&] { return window.started(); }));
        return window;
    }

    // "Salvar CSV..." answered with a file of the test's folder; what the file holds.
    std::string savedCsv(QPushButton* button, const std::string& name) {
        const std::filesystem::path file = fixture.folder() / name;
        // The answer is scheduled before the click, because the click does not return until the
        // modal dialog has closed.
        app_test::answerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
            dialog.selectFile(QString::fromStdString(file.string()));
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // possible, and since the method is virtual, QFileDialog's own version still runs.
            static_cast<QDialog&>(dialog).accept();
        });
        button->click();
        return contents(file);
    }

    app_test::WindowFixture fixture;
};

TEST_F(ConferencePanelsTest, TheConferenceListsTheBasesOfTheCompetenceAndSavesThem) {
    app::TMenuPrinc& window = startedWindow();
    window.Button3->click();
    app::S1200ConferencePanel* panel = window.tela_s1200;
    ASSERT_EQ(window.openPanel(), panel);
    EXPECT_FALSE(window.Panel1->isEnabled());
    EXPECT_EQ(panel->titulo->titulo->text(), "CONFERÊNCIA S-1200");
    EXPECT_FALSE(panel->btnSalvarCsv->isEnabled()) << "nothing listed yet";

    panel->conf_comp->setText("13/2024");
    // setText() does not emit editingFinished(), so the test emits it to trigger the validation of
    // the month, here 13.
    emit panel->conf_comp->editingFinished();
    EXPECT_EQ(panel->conf_comp->text(), "/") << "a wrong competence is emptied";

    panel->conf_comp->setText("03/2024");
    panel->btnProcurar->click();
    // BASE shows the FGTS base of each worker, so 000011 is listed with 1.500,00 although its INSS
    // base is zero. The total is 3250.40 + 1500 + 1412 = 6162.40, written with a point for
    // thousands and a comma for decimals.
    const std::vector<std::vector<std::string>> rows{
        {"000010", "3.250,40", "", "1.2.202404.0000000000000000123", "1.2.0000000000000004567", ""},
        {"000011", "1.500,00", "", "", "", ""},
        {"000012", "1.412,00", "", "", "", ""},
        {"TOTAL", "6.162,40", "", "", "", ""}};
    EXPECT_EQ(panel->grid().rows, rows);
    const QAbstractItemModel& model = *panel->grade_s1200->model();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "BASE");
    EXPECT_EQ(model.index(3, 1).data().toString(), "6.162,40");
    app_test::saveScreenshot(window, "conferencia-s1200.png");

    const std::string csv = savedCsv(panel->btnSalvarCsv, "conferencia.csv");
    // These three bytes are the UTF-8 byte order mark; the header begins right after them.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    // Fields are parted by semicolons and lines end in CR LF. The empty INSS field leaves two
    // semicolons side by side.
    EXPECT_NE(
        csv.find("REGISTRO;BASE;INSS;PROTOCOLO;RECIBO;STA\r\n"
                 "000010;3.250,40;;1.2.202404.0000000000000000123;1.2.0000000000000004567;\r\n"),
        std::string::npos)
        << csv;
    EXPECT_TRUE(fixture.prompt.messages.empty());

    panel->titulo->fechar->click();
    EXPECT_EQ(window.openPanel(), nullptr);
    EXPECT_TRUE(window.Panel1->isEnabled());
}

TEST_F(ConferencePanelsTest, ThePendingEmployeesListsTheWorkersWithoutAdmissionReceipt) {
    app::TMenuPrinc& window = startedWindow();
    ASSERT_TRUE(window.btnPendentes->isEnabled());
    EXPECT_EQ(window.btnPendentes->toolTip(),
              "Funcionários Pendentes\n(funcionários ativos e não enviados Evento de Admissão "
              "(S-2200)");
    window.btnPendentes->click();
    app::PendingEmployeesPanel* panel = window.tela4;
    ASSERT_EQ(window.openPanel(), panel);
    EXPECT_EQ(panel->titulo->titulo->text(), "FUNCIONÁRIOS ATIVOS E NÃO ENVIADOS");
    // QFontInfo reports the font really in use, not the one asked for. The list aligns its columns
    // with spaces, which works only in a fixed-pitch font.
    EXPECT_TRUE(QFontInfo(panel->func_pendentes->font()).fixedPitch());

    panel->BitBtn1->click();
    EXPECT_EQ(fixture.prompt.messages, (std::vector<std::string>{"Fim da Busca."}));
    // Names are padded to 40 characters and followed by two spaces: "ANTÔNIO PEREIRA" has 15 and
    // takes 25 more, "JOÃO DA SILVA" has 13 and takes 27. The order is by name, not by code.
    const QString expected = "000012  ANTÔNIO PEREIRA" + QString(25, ' ') +
                             "  OPERADOR DE MÁQUINAS\n" + "000010  JOÃO DA SILVA" +
                             QString(27, ' ') + "  OPERADOR DE MÁQUINAS";
    EXPECT_EQ(panel->func_pendentes->toPlainText(), expected);
    // The bar counts the workers examined, not those listed, so MARIA SOUZA is included and the
    // maximum is 3 for two lines.
    EXPECT_EQ(panel->status2->maximum(), 3);
    EXPECT_EQ(panel->status2->value(), 3);
    app_test::saveScreenshot(window, "funcionarios-pendentes.png");

    // The file carries the names without the padding used on the screen.
    EXPECT_EQ(savedCsv(panel->btnSalvarCsv, "pendentes.csv"),
              "\xEF\xBB\xBF"
              "CÓD;NOME;FUNÇÃO\r\n"
              "000012;ANTÔNIO PEREIRA;OPERADOR DE MÁQUINAS\r\n"
              "000010;JOÃO DA SILVA;OPERADOR DE MÁQUINAS\r\n");

    // Opened again: the list starts empty.
    panel->titulo->fechar->click();
    window.btnPendentes->click();
    EXPECT_TRUE(panel->func_pendentes->toPlainText().isEmpty());
    EXPECT_EQ(panel->status2->value(), 0);
}

TEST_F(ConferencePanelsTest, ClosingThePendingEmployeesStopsTheSearchAfterTheCurrentWorker) {
    app::TMenuPrinc& window = startedWindow();
    window.btnPendentes->click();
    app::PendingEmployeesPanel* panel = window.tela4;
    // The clerk clicks "X" as the progress reaches the first worker.
    QObject::connect(panel->status2, &QProgressBar::valueChanged, panel, [panel](int value) {
        // The slot runs inside the search, at the moment the bar changes, so the panel is closed
        // while its own loop is still under way.
        if (value == 1) panel->titulo->fechar->click();
    });
    panel->BitBtn1->click();
    EXPECT_EQ(window.openPanel(), nullptr);
    EXPECT_EQ(fixture.prompt.messages, (std::vector<std::string>{"Fim da Busca."}));
    // Of the two pending workers only the first by name was reached. Its line stays, the closing
    // message still comes and the bar rests at 1.
    EXPECT_EQ(panel->func_pendentes->toPlainText(),
              "000012  ANTÔNIO PEREIRA" + QString(25, ' ') + "  OPERADOR DE MÁQUINAS");
    EXPECT_EQ(panel->status2->value(), 1);
}

}  // namespace
