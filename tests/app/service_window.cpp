/*
 * Prepares a started main window over a payroll that holds company "001" and two pending rubrics,
 * and can send those rubrics through a run on the calling thread. The constructor fills the
 * database before it activates the window, then connects the window's component to the local
 * service. The send step uses that same component and the main screen's session, so it depends on
 * both having been set up.
 */
#include "service_window.h"

#include <QTest>
#include <chrono>

#include "builders/dispatch.h"
#include "screens/event_choice.h"
#include "screens/send_run.h"
#include "support/payroll_rows.h"
#include "support/representative_events.h"

namespace app_test {

using namespace std::chrono_literals;

ServiceWindow::ServiceWindow() {
    auto session = fixture.database().connect();
    test_support::createPayrollTables(session);
    test_support::insertRow(session, "CTBEMPR2",
                            {{"E_CO", "001"}, {"E_NO", "EMPRESA UM LTDA"}, {"E_ATIVA2", "S"}});
    test_support::insertPendingRubrics(session, 2);
    window().show();
    window().FormActivate();
    EXPECT_TRUE(window().started()) << testing::PrintToString(fixture.prompt.messages);
    esocial::TeSocialComponent& component = fixture.application().component();
    connect(component);
    // What a settings file for this service chooses: OpenSSL for signing and TLS.
    component.Configuracoes.Geral.setSSLLib(esocial::TSSLLib::libOpenSSL);
    component.Configuracoes.WebServices.SSLType = esocial::TSSLType::LT_TLSv1_2;
}

screens::PendingList ServiceWindow::sendPendingRubrics() {
    shell::Application& application = fixture.application();
    payroll::PayrollSession& session = application.mainScreen().session();
    screens::PendingListInputs inputs;
    inputs.companyCode = "001";
    screens::PendingList records = screens::listPending(session, "S-1010", inputs);

    builders::BuildContext context = application.buildContext();
    context.version = esocial::TVersaoeSocial::veS01_02_00;
    context.employerNumber = test_support::representativeEmployer().headOffice;
    // The run is limited to the group of S-1010 and given a zero duration, so its settings ask for
    // no time to be spent.
    const screens::RunSettings settings{screens::RunMode::Send, screens::sendGroup("S-1010"), 0ms};
    screens::SendRun run(application.component(), session, fixture.prompt,
                         builders::dispatchRow("S-1010"), context, settings);
    const screens::RunOutcome outcome =
        run.runRecords(records, screens::prepareSendBar("S-1010", screens::RunMode::Send, records));
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    // Two pending rubrics make two batches, one for each record.
    EXPECT_EQ(outcome.batchesSent, 2U);
    // Drops what the run told the user, so that a test counts only the messages of its own later
    // steps.
    fixture.prompt.messages.clear();
    server->setProcessingDelay(0ms);
    return records;
}

bool ServiceWindow::waitForWorker() {
    app::RunWorker& worker = window().runWorker();
    // Events are processed while waiting, which lets the worker's queued results reach the window;
    // the limit is 60000 ms.
    return QTest::qWaitFor([&] { return !worker.busy(); }, 60000);
}

}  // namespace app_test
