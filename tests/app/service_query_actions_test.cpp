/*
 * Clicks the window's query buttons and checks where the service's answer ends up. The clerk's
 * answers are queued before each click, the worker carries out the call, and the memos and the
 * current tab are read once it is done. A table of cases covers a protocol query and a download,
 * both completed and cancelled, and each case starts from the same known state. A second test
 * checks the hint shared by several buttons.
 */
#include "app/service_query_actions.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "service_window.h"

namespace {

using esocial::TTipoEvento;

// "Consultar Protocolo" and "Download Eventos" clicked on the window, with the clerk's answers
// to their input boxes, against a batch of one admission the service has accepted.
class ServiceQueryActionsTest : public testing::Test {
  protected:
    app_test::ServiceWindow service;
    app::ServiceQueryActions* actions = service.window().serviceQueries;
};

TEST_F(ServiceQueryActionsTest, TheAnswerGoesToTheMemosUnlessTheClerkCancels) {
    // The admission is accepted before the cases are built, because its identifier, receipt and
    // protocol are part of their answers and expected texts.
    const test_support::Receipted admission = service.accepted(TTipoEvento::teS2200, 2);
    const std::string protocol = service.lastProtocol();
    app::TMenuPrinc& window = service.window();

    struct Click {
        const char* name;
        QPushButton* button;
        std::vector<std::string> answers;  // to the input boxes, in order; then cancelled
        // False when the clerk cancels, in which case the answer memo must keep its old text.
        bool answered;
        // Parts that may stand anywhere in the answer memo, unlike the lines below, which are
        // compared one by one.
        std::vector<std::string> inMemoResp;
        // Its lines; "anterior" is what it held before, a "*" stands for the rest of a line.
        std::vector<std::string> memoDados;
        QString tabShown;
    };
    // Shared by both downloads: asking by identifier or by receipt must give the same event and so
    // the same lines.
    const std::vector<std::string> downloaded{
        "",
        "Código Retorno: 201",
        "Mensagem: *",
        "Arquivo:",
        "",
        "Código Retorno: 201",
        "Mensagem: *",
        "",
        " - ID Evento: " + admission.id,
        " - Nr Recibo: " + admission.receipt,
        "",
        "** Na propriedade: arquivo.Items[i].XML contem o XML do evento retornado",
        "** Esse XML também é salvo em disco."};
    // A case with fewer answers than its button has questions is cancelled at the first question
    // left over. "DownloadCanceladoNoRecibo" gives the identifier, then cancels at the receipt,
    // and nothing is fetched.
    const std::vector<Click> clicks{
        {"ConsultarProtocolo",
         window.btnConsultar,
         {protocol},
         true,
         {"<protocoloEnvio>" + protocol + "</protocoloEnvio>"},
         {"anterior", "201"},
         "Log"},
        {"ConsultarProtocoloCancelado",
         window.btnConsultar,
         {},
         false,
         {},
         {"anterior"},
         "Resposta"},
        // With an identifier, the receipt number typed after it does not count.
        {"DownloadPorId",
         window.Button1,
         {admission.id, "1.1.0000000000000000000"},
         true,
         {admission.id, admission.receipt},
         downloaded,
         "Resposta"},
        {"DownloadPorRecibo",
         window.Button1,
         {"", admission.receipt},
         true,
         {admission.id, admission.receipt},
         downloaded,
         "Resposta"},
        {"DownloadCanceladoNoRecibo",
         window.Button1,
         {admission.id},
         false,
         {},
         {"anterior"},
         "Resposta"},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        // Both memos and the tab are reset for each case, so that a text left by the case before
        // cannot pass for a new answer.
        window.MemoResp->setPlainText("anterior");
        window.MemoDados->setPlainText("anterior");
        window.pgWebservice->setCurrentIndex(0);
        service.fixture.prompt.answers = click.answers;

        QTest::mouseClick(click.button, Qt::LeftButton);
        // Holds right after the click, since the work goes on in the worker. The button must be
        // enabled again once the worker is done.
        EXPECT_FALSE(click.button->isEnabled()) << "while its question or call goes on";
        ASSERT_TRUE(service.waitForWorker());

        EXPECT_TRUE(click.button->isEnabled());
        // Each queued answer was used, so the receipt is asked for even when an identifier was
        // given.
        EXPECT_TRUE(service.fixture.prompt.answers.empty());
        const std::string memoResp = window.MemoResp->toPlainText().toStdString();
        EXPECT_EQ(memoResp != "anterior", click.answered) << memoResp;
        for (const std::string& part : click.inMemoResp) {
            EXPECT_NE(memoResp.find(part), std::string::npos) << part;
        }
        // split keeps empty parts, so blank lines count as lines: "a", a blank line and "b" make
        // 3.
        const QStringList dados = window.MemoDados->toPlainText().split('\n');
        // Fatal on purpose: the loop below uses the same index for both lists and relies on equal
        // sizes.
        ASSERT_EQ(dados.size(), click.memoDados.size())
            << window.MemoDados->toPlainText().toStdString();
        for (qsizetype line = 0; line < dados.size(); ++line) {
            const std::string& expected = click.memoDados[static_cast<std::size_t>(line)];
            const std::string shown = dados[line].toStdString();
            if (expected.ends_with('*')) {
                // Compares what comes before the star. For "Mensagem: *" that is the first 10
                // characters, and the service's own wording after them is free.
                EXPECT_TRUE(shown.starts_with(expected.substr(0, expected.size() - 1))) << shown;
            } else {
                EXPECT_EQ(shown, expected);
            }
        }
        // A completed protocol query moves to "Log", while a download and a cancelled question
        // stay on "Resposta", the tab selected before the click.
        EXPECT_EQ(window.pgWebservice->tabText(window.pgWebservice->currentIndex()).toStdString(),
                  click.tabShown.toStdString());
    }
    // Checked once after the loop, so it covers the cancelled cases too: cancelling must not bring
    // up a message.
    EXPECT_TRUE(service.fixture.prompt.messages.empty())
        << testing::PrintToString(service.fixture.prompt.messages);
}

TEST_F(ServiceQueryActionsTest, TheDownloadsConditionsAreTheHintOfTheButtonsThatShareThem) {
    app::TMenuPrinc& window = service.window();
    // The start and the end of the text are compared on each button, so a change to the wording
    // between them does not fail the test.
    for (const QPushButton* button : {window.Button1, window.btnIdEmpregador, window.btnIdTabela,
                                      window.btnIdTrabalhador, window.Button3}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->toolTip().startsWith("Critérios para a utilização:\n\n- As "));
        EXPECT_TRUE(button->toolTip().endsWith("até uma hora antes que a hora do pedido"));
    }
}

}  // namespace
