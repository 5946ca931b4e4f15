/*
 * Drives the exclusion panel as a clerk would, with clicks and keys on a started main window. The
 * fixture stores one worker and one send dated today, then starts the window. The test opens the
 * panel through the S-3000 choice, picks an event, clicks the listed send and checks that its
 * values reach the selection line. It then types a CPF and a receipt by hand, which is a separate
 * way to enable a separate button. The steps build on each other, so their order matters.
 */
#include "app/exclusion_panel.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <string>

#include "app/main_window.h"
#include "esocial/model/date_time.h"
#include "screens/protocol_log.h"
#include "support/counter_fixture.h"
#include "support/payroll_rows.h"
#include "window_fixture.h"

namespace {

constexpr const char* worker = "009001";
constexpr const char* cpf = "52998224725";
// Must stay 23 characters long: the test types the first 22, expects "Excluir" to be disabled,
// then types the last one.
constexpr const char* receipt = "1.1.0000000000000004711";

// A started window of company "001" whose log holds today's admission of one worker, with its
// receipt.
class ExclusionPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
        test_support::insertRow(session, "FOLFUNCI",
                                {{"FP_EMP", "001"},
                                 {"FP_COD", worker},
                                 {"FP_NOM", "MARIA DA SILVA"},
                                 {"FP_CIC", cpf},
                                 {"F_ESOCIAL_STA", "1"}});
        screens::ProtocolRow admission;
        admission.companyCode = "001";
        admission.event = "S-2200";
        admission.code = worker;
        const esocial::DateTime now = esocial::localNow();
        // The tm fields count years from 1900 and months from 0, so December 2024 is stored as 124
        // and 11. The date has to be today's because the panel opens on the current date.
        admission.sentAt.tm_year = now.date.year - 1900;
        admission.sentAt.tm_mon = now.date.month - 1;
        admission.sentAt.tm_mday = now.date.day;
        admission.sentAt.tm_hour = 9;
        admission.protocol = "1.2.202412.0000000000000000001";
        admission.receipt = receipt;
        screens::insertProtocolRow(session, admission);
        fixture.application().settingsScreen().edtIdEmpregador = "11111111000191";
        window().show();
        // Called directly so that the start does not hang on a window manager activating the
        // window. If the assertion below fails, the test body is not run.
        window().FormActivate();
        ASSERT_TRUE(window().started());
    }
    app::TMenuPrinc& window() { return fixture.window(); }

    app_test::WindowFixture fixture;
};

TEST_F(ExclusionPanelTest, TheS3000ChoiceOpensThePanelThatListsTheSendsAndTheSelectionLine) {
    app_test::child<QRadioButton>(window(), "cbS3000")->click();
    QTest::mouseClick(window().btnGerar, Qt::LeftButton);
    app::ExclusionPanel& panel = *window().tela5;
    ASSERT_EQ(window().openPanel(), &panel);
    EXPECT_EQ(panel.strip->titulo->text(), QString::fromUtf8("S-3000 - EXCLUSÃO DE EVENTO"));
    EXPECT_EQ(panel.exc_enviar_agora->text(), "Gerar Agora");
    EXPECT_FALSE(panel.exc_enviar_agora->isEnabled());
    EXPECT_EQ(panel.exc_evento->currentIndex(), -1);
    EXPECT_EQ(panel.exc_data->date(), QDate::currentDate());
    EXPECT_FALSE(panel.exc_func->isEnabled());

    const int admissions = panel.exc_evento->findText("S-2200");
    panel.exc_evento->setCurrentIndex(admissions);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to make the panel react.
    emit panel.exc_evento->activated(admissions);
    EXPECT_EQ(panel.exc_desc->text(), QString::fromUtf8("Admissão / Ingresso de Trabalhador"));
    const QAbstractItemModel& model = *panel.consulta3->model();
    EXPECT_EQ(model.index(0, screens::ExclusionList::Key).data().toString(), worker);
    EXPECT_EQ(model.index(0, screens::ExclusionList::Text).data().toString(), "MARIA DA SILVA");
    EXPECT_EQ(model.index(0, screens::ExclusionList::Receipt).data().toString(), receipt);
    EXPECT_TRUE(panel.consulta3->isColumnHidden(screens::ExclusionList::Protocol));

    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the table itself.
    const QRect first = panel.consulta3->visualRect(model.index(0, 0));
    QTest::mouseClick(panel.consulta3->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(panel.exc_item1->text(), "S-2200");
    EXPECT_EQ(panel.exc_cod->text(), worker);
    EXPECT_EQ(panel.exc_status->text(), "0");
    EXPECT_EQ(panel.exc_func->currentText(), worker);
    EXPECT_EQ(panel.exc_item2->text(), receipt);
    EXPECT_TRUE(panel.exc_enviar_agora->isEnabled());

    // "Excluir" waits for the CPF of a worker and a receipt of 23 characters.
    QTest::keyClicks(panel.avu_cod, cpf);
    QTest::keyClick(panel.avu_cod, Qt::Key_Return);
    QTest::keyClicks(panel.avu_rec, QString(receipt).left(22));
    EXPECT_FALSE(panel.bt_excluir->isEnabled());
    QTest::keyClicks(panel.avu_rec, QString(receipt).right(1));
    EXPECT_TRUE(panel.bt_excluir->isEnabled());
    EXPECT_TRUE(fixture.prompt.messages.empty());
    app_test::saveScreenshot(window(), "exclusao-s3000.png");

    // The key is sent to the grid, so Escape has to close the panel even when one of its children
    // receives it.
    QTest::keyClick(panel.consulta3, Qt::Key_Escape);
    EXPECT_TRUE(panel.isHidden());
}

}  // namespace
