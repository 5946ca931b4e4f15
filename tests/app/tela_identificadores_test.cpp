/*
 * Checks the panel that asks the service for event identifiers, first without and then with a
 * service. One test turns the same filled fields into three kinds of query; the other sends a
 * worker query to a local server through the window's worker and follows the answer into the
 * memos.
 */
#include "app/tela_identificadores.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/local_service.h"
#include "support/representative_events.h"
#include "window_fixture.h"

namespace {

using screens::IdentifierQueryKind;

// The fields are filled once, before the loop, so each kind of query has to pick its own values
// while the others are filled as well.
TEST(TelaIdentificadoresTest, EachTabDescribesItsQuery) {
    app_test::WindowFixture fixture;
    app::TelaIdentificadores& panel = *fixture.window().tela_identificadores;

    const struct {
        IdentifierQueryKind kind;
        bool byInterval;
    } cases[] = {
        {IdentifierQueryKind::Employer, false},
        {IdentifierQueryKind::Table, true},
        {IdentifierQueryKind::Worker, true},
    };
    panel.edtPeriodo->setDate({2024, 12, 1});
    panel.cbEventoEmpregador->setCurrentText("S-1210");
    panel.cbEventoTabela->setCurrentText("S-1010");
    // The spaces around the key must be gone in the query, which expects "0001".
    panel.edtChave->setText(" 0001 ");
    panel.edtCpf->setText("12345678909");
    panel.edtInicio->setDateTime({{2024, 12, 2}, {8, 0}});
    panel.edtFim->setDateTime({{2024, 12, 3}, {18, 30, 15}});
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.kind));
        panel.showQuery(expected.kind);
        const screens::IdentifierQuery query = panel.query();
        EXPECT_EQ(query.kind, expected.kind);
        EXPECT_EQ(query.inscription, "11111111000191") << "the configured employer";
        // The interval fields are usable only for the kinds that ask by interval, so they are
        // disabled for the employer query.
        EXPECT_EQ(panel.edtInicio->isEnabled(), expected.byInterval);
        switch (expected.kind) {
            case IdentifierQueryKind::Employer:
                EXPECT_EQ(query.event, esocial::TTipoEvento::teS1210);
                EXPECT_EQ(query.period, (esocial::Date{2024, 12, 1}));
                break;
            case IdentifierQueryKind::Table:
                EXPECT_EQ(query.event, esocial::TTipoEvento::teS1010);
                EXPECT_EQ(query.tableKey, "0001");
                break;
            case IdentifierQueryKind::Worker:
                EXPECT_EQ(query.cpf, "12345678909");
                break;
        }
        if (expected.byInterval) {
            // A time given as 8:00 arrives with its seconds as zero, while the end keeps its 15
            // seconds.
            EXPECT_EQ(query.start, (esocial::DateTime{{2024, 12, 2}, 8, 0, 0}));
            EXPECT_EQ(query.end, (esocial::DateTime{{2024, 12, 3}, 18, 30, 15}));
        }
    }
}

// Runs a complete query, from the button through the worker to the local service and back into the
// window.
TEST(TelaIdentificadoresTest, TheAnswerOfTheServiceGoesToTheMemos) {
    app_test::WindowFixture fixture;
    test_support::LocalServer service;
    service.connect(fixture.application().component());
    // The request is signed with OpenSSL, which the fixture's settings leave unchosen.
    auto& configuration = fixture.application().component().Configuracoes;
    configuration.Geral.setSSLLib(esocial::TSSLLib::libOpenSSL);
    app::TMenuPrinc& window = fixture.window();
    window.btnIdTrabalhador->click();
    app::TelaIdentificadores* panel = window.tela_identificadores;
    ASSERT_EQ(window.openPanel(), panel);
    // Uses the representative employer and worker in place of the configured employer shown by the
    // other test.
    panel->edtInscricao->setText(
        QString::fromStdString(test_support::representativeEmployer().headOffice));
    panel->edtCpf->setText(QString::fromStdString(test_support::representativeWorker(0).cpf));

    // Must exist before the click that starts the worker.
    QSignalSpy finished(&window.runWorker(), &app::RunWorker::finished);
    panel->btnConsultar->click();
    // The click only starts the query, so the panel is already disabled when it returns.
    EXPECT_FALSE(panel->isEnabled()) << "while the worker asks";
    ASSERT_TRUE(finished.wait(20000));
    // Lets the window handle events still queued behind the finished signal before the result is
    // checked.
    QCoreApplication::processEvents();

    EXPECT_TRUE(fixture.prompt.messages.empty())
        << (fixture.prompt.messages.empty() ? "" : fixture.prompt.messages[0]);
    EXPECT_TRUE(panel->isEnabled());
    // The answer memo shows the text exactly as the component received it.
    EXPECT_EQ(window.MemoResp->toPlainText().toStdString(),
              window.application().component().WebServices().ConsultaIdentEventos.TextoRetorno);
    const QString summary = window.MemoDados->toPlainText();
    // The query succeeds with code 201 and finds no events, so an empty result is shown as an
    // answer and not as an error.
    EXPECT_TRUE(summary.contains("Código Retorno: 201")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Eventos na Consulta: 0")) << summary.toStdString();
    // The summary appears twice, in the window's data memo and in the panel.
    EXPECT_EQ(panel->memoIdentificadores->toPlainText(), summary);
    EXPECT_EQ(window.pgWebservice->currentWidget(), window.MemoDados);
    app_test::saveScreenshot(window, "identificadores.png");
}

}  // namespace
