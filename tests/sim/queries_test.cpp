// Identifier queries and downloads answered from what the local service received.
#include <gtest/gtest.h>

#include "esocial_sim/event_downloads.h"
#include "esocial_sim/xml_reading.h"
#include "sim_test_support.h"

namespace sim_test {
namespace {

using esocial_sim::Operation;

// The event ids in these tests differ only in their last digits, so a query that returned the
// wrong event would show up in the comparison of ids.
constexpr const char* rubricId = "ID1123456780000002024030514070900021";
constexpr const char* remunerationId = "ID1123456780000002024030514070900022";
constexpr const char* company =
    "<ideEmpregador><tpInsc>1</tpInsc><nrInsc>12345678</nrInsc>"
    "</ideEmpregador>";

// Kind names both the element and the namespace: "Empregador" gives consultaEvtsEmpregador and,
// with its first letter lowered, the path segment "empregador". The criteria go in as raw XML, and
// the document is signed last so that the signature covers them.
std::string identifiersQuery(std::string_view kind, std::string_view criteria) {
    const std::string element = "consultaEvts" + std::string(kind);
    std::string lower(kind);
    lower[0] = static_cast<char>(std::tolower(lower[0]));
    return signedEvent(
        "<eSocial xmlns=\"http://www.esocial.gov.br/schema/consulta/identificadores-eventos/" +
        lower + "/v1_0_0\"><consultaIdentificadoresEvts>" + company + "<" + element + ">" +
        std::string(criteria) + "</" + element + "></consultaIdentificadoresEvts></eSocial>");
}

// One flag selects the body and the namespace together, because the two must agree: true gives
// solicDownloadEvtsPorId under "id", false gives solicDownloadEventosPorNrRecibo under "nrRecibo".
// The key is an event id in the first case and a receipt number in the second.
std::string downloadRequest(bool byId, std::string_view key) {
    const std::string body =
        byId ? "<solicDownloadEvtsPorId><id>" + std::string(key) + "</id></solicDownloadEvtsPorId>"
             : "<solicDownloadEventosPorNrRecibo><nrRec>" + std::string(key) +
                   "</nrRec></solicDownloadEventosPorNrRecibo>";
    return signedEvent("<eSocial xmlns=\"http://www.esocial.gov.br/schema/download/solicitacao/" +
                       std::string(byId ? "id" : "nrRecibo") + "/v1_0_0\"><download>" + company +
                       body + "</download></eSocial>");
}

// A range wide enough to contain the day on which the tests run, so the dates do not narrow the
// result of the worker query.
constexpr const char* anyTime =
    "<dtIni>2000-01-01T00:00:00</dtIni><dtFim>2099-12-31T23:59:59</dtFim>";

constexpr const char* withheldRubricId = "ID1123456780000002024030514070900019";

class QueriesTest : public SimServerTest {
  protected:
    // The order matters: the employer is accepted first, then the rubrics 1000 and 9201, then the
    // remuneration whose items use those two codes. Each batch is processed before the next is
    // sent.
    void SetUp() override {
        SimServerTest::SetUp();
        acceptEmployer();
        rubricReceipt_ =
            processedBatch(
                sendBatch(1, {signedEvent(rubricEvent(rubricId, "1000", "1", "11")),
                              signedEvent(rubricEvent(withheldRubricId, "9201", "2", "31"))}))
                .value("nrRecibo");
        remunerationReceipt_ =
            processedBatch(sendBatch(3, {signedEvent(remunerationEvent(remunerationId))}))
                .value("nrRecibo");
        // A fatal failure during SetUp makes GoogleTest skip the test body, so the tests never run
        // with an empty remuneration receipt.
        ASSERT_FALSE(remunerationReceipt_.empty());
    }

    // Filled again for every test, since each one gets its own server and database. The tests must
    // read the receipts at run time and cannot hold them as constants.
    std::string rubricReceipt_;
    std::string remunerationReceipt_;
};

// The last row asks for 2024-03 while the stored remuneration belongs to 2024-02. A query without
// matches is still a success: it answers 201 with a count of 0 and no id.
TEST_F(QueriesTest, IdentifierQueriesFindTheAcceptedEvents) {
    const struct {
        Operation operation;
        std::string request;
        std::string expectedId;
    } cases[] = {
        {Operation::IdentifiersByEmployer,
         identifiersQuery("Empregador", "<tpEvt>S-1200</tpEvt><perApur>2024-02</perApur>"),
         remunerationId},
        {Operation::IdentifiersByTable,
         identifiersQuery("Tabela", "<tpEvt>S-1010</tpEvt><chEvt>1000</chEvt>"), rubricId},
        {Operation::IdentifiersByWorker,
         identifiersQuery("Trabalhador", std::string("<cpfTrab>12345678909</cpfTrab>") + anyTime),
         remunerationId},
        {Operation::IdentifiersByEmployer,
         identifiersQuery("Empregador", "<tpEvt>S-1200</tpEvt><perApur>2024-03</perApur>"), ""},
    };
    for (const auto& query : cases) {
        const Answer answer = validAnswer(query.operation, call(query.operation, query.request));
        EXPECT_EQ(answer.value("cdResposta"), "201") << answer.text;
        EXPECT_EQ(answer.value("qtdeTotEvtsConsulta"), query.expectedId.empty() ? "0" : "1");
        EXPECT_EQ(answer.value("id"), query.expectedId) << answer.text;
    }
}

// The same event is fetched by its id and by its receipt, and both routes must lead to the same
// evtRemun and receipt number.
TEST_F(QueriesTest, DownloadsReturnTheEventAndItsReceipt) {
    const struct {
        Operation operation;
        std::string request;
    } cases[] = {
        {Operation::DownloadById, downloadRequest(true, remunerationId)},
        {Operation::DownloadByReceipt, downloadRequest(false, remunerationReceipt_)},
    };
    for (const auto& download : cases) {
        const Answer answer =
            validAnswer(download.operation, call(download.operation, download.request));
        // The checks start from arquivo because the status of the file is separate from the status
        // of the whole answer.
        const xmlNode* file = esocial_sim::descendantElement(answer.root(), "arquivo");
        EXPECT_EQ(esocial_sim::textAt(file, {"status", "cdResposta"}), "201") << answer.text;
        EXPECT_NE(esocial_sim::descendantElement(file, "evtRemun"), nullptr);
        EXPECT_EQ(esocial_sim::textAt(esocial_sim::descendantElement(file, "recibo"), {"nrRecibo"}),
                  remunerationReceipt_);
    }
}

TEST_F(QueriesTest, UnsignedOrUnknownRequestsAreRefused) {
    // The request is signed first and its receipt is swapped afterwards, so the signed content no
    // longer matches the signature. The new receipt also belongs to this employer, which leaves
    // the broken signature as the reason for the expected 504.
    std::string unsignedQuery = downloadRequest(false, remunerationReceipt_);
    unsignedQuery.replace(unsignedQuery.find(remunerationReceipt_), remunerationReceipt_.size(),
                          rubricReceipt_);
    const Answer tampered = validAnswer(Operation::DownloadByReceipt,
                                        call(Operation::DownloadByReceipt, unsignedQuery));
    EXPECT_EQ(tampered.value("cdResposta"), "504");

    // Two levels of status are checked: the request itself is accepted with 201, while the file
    // entry for the id that was never sent reports 404.
    const Answer unknown =
        validAnswer(Operation::DownloadById,
                    call(Operation::DownloadById,
                         downloadRequest(true, "ID1123456780000002024030514070999999")));
    EXPECT_EQ(unknown.value("cdResposta"), "201");
    EXPECT_EQ(esocial_sim::textAt(esocial_sim::descendantElement(unknown.root(), "arquivo"),
                                  {"status", "cdResposta"}),
              "404");
}

// Days 7 and 8 mark both sides of the limit, and day 1 with the switch off shows that the date
// alone refuses nothing. Noon keeps each case well away from midnight, where the UTC day and the
// local day can differ.
TEST(EarlyMonthDownloadRule, RefusesTheFirstSevenDaysOnlyWhenSwitchedOn) {
    using namespace std::chrono;
    // Noon in Brasília is 15:00 UTC.
    const auto noonOf = [](int day) { return sys_days{year{2024} / March / day} + hours{15}; };
    const struct {
        int day;
        bool switchedOn;
        bool refused;
    } cases[] = {{1, true, true}, {7, true, true}, {8, true, false}, {1, false, false}};
    for (const auto& row : cases) {
        EXPECT_EQ(esocial_sim::downloadsRefusedOn(noonOf(row.day), row.switchedOn), row.refused)
            << "day " << row.day;
    }
}

}  // namespace
}  // namespace sim_test
