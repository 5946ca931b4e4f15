/*
 * Joins a payroll database, the eSocial component and a local service so that tests can send
 * batches and look at what was logged. send() and sendContainer() go straight through the
 * component, while sendKept() takes the path through the outbox. Each way of sending empties the
 * event container afterwards, so the next batch starts without leftovers. The helpers for log
 * rows, filters and receipts all work on company 001.
 */
#include "service_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

#include "payroll/records.h"
#include "screens/batch_outbox.h"
#include "support/representative_events.h"

namespace test_support {

using namespace std::chrono_literals;

// The base class is built first, so component() exists when the service connects to it. The
// connection comes before the history is sent.
ServiceFixture::ServiceFixture(Backend backend) : BuilderFixture(backend) {
    service_.connect(component());
    ServiceHistory(service_).send();
    inputs.companyCode = "001";
}

// The container is not cleared beforehand, so events already in it go out in the same batch.
std::string ServiceFixture::send(esocial::TTipoEvento kind, int group,
                                 const std::vector<int>& workers) {
    for (const int worker : workers) addRepresentativeEvent(component(), kind, worker);
    return sendContainer(group);
}

std::string ServiceFixture::sendContainer(int group) {
    component().PrepareEvents();
    component().SendBatch(group);
    component().Eventos().Clear();
    // The protocol is read from the answer kept by the web service object, which is why the events
    // can be cleared first.
    return component().WebServices().EnvioLote.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio;
}

std::string ServiceFixture::sendKept(payroll::OutboxBatch source) {
    component().PrepareEvents();
    const screens::FaultPoint noFault;
    screens::OutboxPost post(component(), session(), noFault);
    const payroll::OutboxBatch batch = post.postContainer(std::move(source));
    // The protocol comes from the batch that postContainer returned, not from the source handed
    // in, which has been moved away.
    post.settle(batch);
    component().Eventos().Clear();
    return batch.protocol;
}

void ServiceFixture::finishProcessing() { server().setProcessingDelay(0ms); }

void ServiceFixture::log(screens::ProtocolRow row) { screens::insertProtocolRow(session(), row); }

// Dated 15 March 2024 at 10:00, inside the range of filter(), which starts on 1 January 2024.
screens::ProtocolRow ServiceFixture::loggedRow(const std::string& event, const std::string& code,
                                               const std::string& protocol,
                                               const std::string& detail) {
    screens::ProtocolRow row;
    row.companyCode = "001";
    row.event = event;
    row.code = code;
    row.sentAt.tm_year = 124;
    row.sentAt.tm_mon = 2;
    row.sentAt.tm_mday = 15;
    row.sentAt.tm_hour = 10;
    row.protocol = protocol;
    row.firstCode = detail;
    return row;
}

screens::SentBatchFilter ServiceFixture::filter(const std::string& event) const {
    screens::SentBatchFilter filter{"001", event, {}};
    filter.since.tm_year = 124;
    filter.since.tm_mon = 0;
    filter.since.tm_mday = 1;
    return filter;
}

screens::SentBatches ServiceFixture::list(const std::string& event) {
    return screens::ListSentBatches(session(), filter(event));
}

void ServiceFixture::admittedAtTheService(const std::vector<std::string>& workerCodes) {
    ServiceHistory earlier = history();
    for (const std::string& code : workerCodes) {
        const auto worker = payroll::Query(session(),
                                           "SELECT FP_CIC FROM FOLFUNCI WHERE FP_EMP = "
                                           "'001' AND FP_COD = :code")
                                .bind(code)
                                .first();
        // The workers must already be in FOLFUNCI. A missing one ends this method before anything
        // is sent, but the calling test runs on.
        ASSERT_TRUE(worker.has_value()) << code;
        std::string cpf;
        // Payroll may hold the CPF with its mask, so only the digits are kept: 000.000.001-91
        // becomes 00000000191.
        for (const char c : worker->text("FP_CIC")) {
            if (c >= '0' && c <= '9') cpf += c;
        }
        earlier.admission(cpf, code);
    }
    earlier.send();
}

// The text follows SELECT directly and must name its column VALOR, as in "COUNT(*) AS VALOR FROM
// FOLEVENT".
std::string ServiceFixture::cell(const std::string& sql) {
    const auto row = payroll::Query(session(), "SELECT " + sql).first();
    if (!row) return {};
    return row->text("VALOR");
}

}  // namespace test_support
