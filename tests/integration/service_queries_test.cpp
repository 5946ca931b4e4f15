// "Consultar Protocolo" and "Download Eventos" against the local eSocial service.

#include "screens/service_queries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/local_service.h"

using esocial::TTipoEvento;
using screens::ServiceQueryResult;

namespace {

using namespace std::chrono_literals;

using Question = std::pair<std::string, std::string>;  // title and label of an input box

// Answers the input boxes in turn (nothing: cancel) and records what was asked.
class ScriptedPrompt : public builders::UserPrompt {
  public:
    // Takes over the answers by move; each call of input() then uses up one from the front.
    explicit ScriptedPrompt(std::deque<std::optional<std::string>> answers)
        : answers_(std::move(answers)) {}

    void message(const std::string& text) override { messages.push_back(text); }
    std::optional<std::string> input(const std::string& title, const std::string& label) override {
        questions.emplace_back(title, label);
        // The question is recorded before this check, so one asked beyond the script still shows
        // up in questions. An exhausted script answers as a cancel does.
        if (answers_.empty()) return std::nullopt;
        auto answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

    std::vector<Question> questions;
    std::vector<std::string> messages;

  private:
    std::deque<std::optional<std::string>> answers_;
};

using Query = std::optional<ServiceQueryResult> (*)(esocial::TeSocialComponent&,
                                                    builders::UserPrompt&);

// Joins the local service to a scripted user: status changes are counted as the sign of a service
// call, and run() leaves the questions asked in a member for the test to compare.
class ServiceQueriesTest : public testing::Test, public test_support::LocalService {
  public:
    ServiceQueriesTest() {
        // Calls that merely prepare a test can raise the count too, so a test that measures one
        // call sets it back to 0 first.
        component.OnStatusChange = [this] { ++statusChanges; };
    }

    std::optional<ServiceQueryResult> run(Query query,
                                          std::deque<std::optional<std::string>> answers) {
        ScriptedPrompt prompt(std::move(answers));
        auto result = query(component, prompt);
        // The prompt ends with this function, so its record is copied out. Assigning replaces the
        // questions of an earlier run, which lets a loop compare each case by itself.
        questions = prompt.questions;
        // Neither query may show a message box in these tests, whether it is answered or
        // cancelled.
        EXPECT_TRUE(prompt.messages.empty());
        return result;
    }

    int statusChanges = 0;
    std::vector<Question> questions;
};

// Compared as whole pairs, so a change to the title or the label of an input box fails the tests
// that expect it.
const Question protocolQuestion{"WebServices: Consulta Protocolo", "Protocolo"};
const Question idQuestion{"WebServices: Download Eventos", "Por ID"};
const Question receiptQuestion{"WebServices: Download Eventos", "Por Nr Recibo"};

TEST_F(ServiceQueriesTest, ACancelledQuestionCallsNoService) {
    // The first two cases cancel at the first box, and the download must then not ask for the
    // receipt. The third gives an identifier and cancels at the receipt, which must cancel the
    // whole download rather than go on with the identifier.
    const struct {
        const char* name;
        Query query;
        std::deque<std::optional<std::string>> answers;
        std::vector<Question> asked;
    } cases[] = {
        {"consulta", screens::consultProtocol, {std::nullopt}, {protocolQuestion}},
        {"download, por ID", screens::downloadEvents, {std::nullopt}, {idQuestion}},
        {"download, por recibo",
         screens::downloadEvents,
         {"ID1234", std::nullopt},
         {idQuestion, receiptQuestion}},
    };
    for (const auto& cancelled : cases) {
        SCOPED_TRACE(cancelled.name);
        EXPECT_FALSE(run(cancelled.query, cancelled.answers));
        EXPECT_EQ(questions, cancelled.asked);
        // The count is not reset between cases, so a call made by an earlier one would show here
        // as well.
        EXPECT_EQ(statusChanges, 0);
    }
}

TEST_F(ServiceQueriesTest, ABatchStillProcessingShowsItsAnswerWithoutSummary) {
    addEvent(TTipoEvento::teS2200);
    // The protocol is queried straight after sending, with the server's processing delay left as
    // it is, so the answer is still 101.
    const std::string protocol = sendBatch(2).protocol;

    const auto shown = run(screens::consultProtocol, {protocol});

    ASSERT_TRUE(shown);
    EXPECT_EQ(questions, std::vector<Question>{protocolQuestion});
    EXPECT_EQ(shown->memoResp, component.WebServices().ConsultaLote.TextoRetorno);
    EXPECT_NE(shown->memoResp.find("<cdResposta>101</cdResposta>"), std::string::npos)
        << shown->memoResp;
    EXPECT_NE(shown->memoResp.find(protocol), std::string::npos);
    EXPECT_TRUE(shown->memoDados.empty());
    EXPECT_EQ(shown->shownTab, "Log");
}

TEST_F(ServiceQueriesTest, AProcessedBatchGivesALinePerEventWithTheBasesTotalizersReceipt) {
    // A periodic batch whose admission and leave are refused as outside its group: three
    // results, the remuneration's, last in the batch as in the container, with its S-5001.
    test_support::ServiceHistory(*this).representativeRubrics().send();
    addEvent(TTipoEvento::teS1200, 0);
    addEvent(TTipoEvento::teS2200, 1);
    addEvent(TTipoEvento::teS2230, 1);
    const test_support::SentBatch sent = sendBatch(3);
    // Set after the batch was sent: with no delay left, the single query below already finds it
    // processed.
    server->setProcessingDelay(0ms);

    const auto shown = run(screens::consultProtocol, {sent.protocol});

    ASSERT_TRUE(shown);
    const auto& events = component.WebServices().ConsultaLote.RetConsultaLote().retornoEventos;
    // Ends the test unless there are three results, since the next lines index the third.
    ASSERT_EQ(events.size(), 3U);
    // Ties the third result to the third event of the batch before its receipt is used in the
    // expected lines.
    ASSERT_EQ(events[2].Id, sent.ids.at(2));
    const std::string& receipt = events[2].recibo.nrRecibo;
    // The literal 1.1. followed by 19 digits, 23 characters in all.
    EXPECT_TRUE(std::regex_match(receipt, std::regex(R"(1\.1\.\d{19})"))) << receipt;
    // A refused event gives its code alone; the accepted one gives code, totalizer and receipt on
    // one line.
    EXPECT_EQ(shown->memoDados, (std::vector<std::string>{"406", "406", "201 S-5001 " + receipt}));
    EXPECT_TRUE(shown->addsToDados);
    EXPECT_EQ(shown->memoResp, component.WebServices().ConsultaLote.TextoRetorno);
    EXPECT_EQ(shown->shownTab, "Log");
}

TEST_F(ServiceQueriesTest, ADownloadByIdentifierAndReceiptGoesByTheIdentifier) {
    // Two different events, so the file that comes back tells which of the two answers the
    // download went by.
    const test_support::Receipted admission = accepted(TTipoEvento::teS2200, 2);
    const test_support::Receipted rubric = accepted(TTipoEvento::teS1010, 1);
    // Drops whatever the two submissions above counted, leaving the changes of the download alone.
    statusChanges = 0;

    const auto shown = run(screens::downloadEvents, {admission.id, rubric.receipt});

    ASSERT_TRUE(shown);
    EXPECT_EQ(questions, (std::vector<Question>{idQuestion, receiptQuestion}));
    EXPECT_EQ(statusChanges, 2);  // one call
    const esocial::TDownloadEventos& service = component.WebServices().DownloadEventos;
    EXPECT_EQ(service.Pedido().id, admission.id);
    // The receipt that was typed is left out of the request, not sent beside the identifier.
    EXPECT_EQ(service.Pedido().nrRecibo, "");
    EXPECT_EQ(shown->memoResp, service.TextoRetorno);
    const auto& answer = service.RetDownloadEvt();
    ASSERT_EQ(answer.arquivos.size(), 1U);
    EXPECT_EQ(answer.status.cdResposta, 201);
    // The code 201 appears twice: first for the answer as a whole, then for its single file. The
    // receipt listed is the admission's, not the rubric's that was typed.
    EXPECT_EQ(shown->memoDados,
              (std::vector<std::string>{
                  "",
                  "Código Retorno: 201",
                  "Mensagem: " + answer.status.descResposta,
                  "Arquivo:",
                  "",
                  "Código Retorno: 201",
                  "Mensagem: " + answer.arquivos[0].status.descResposta,
                  "",
                  " - ID Evento: " + admission.id,
                  " - Nr Recibo: " + admission.receipt,
                  "",
                  "** Na propriedade: arquivo.Items[i].XML contem o XML do evento retornado",
                  "** Esse XML também é salvo em disco.",
              }));
    EXPECT_FALSE(shown->addsToDados);
    EXPECT_EQ(shown->shownTab, "");
}

}  // namespace
