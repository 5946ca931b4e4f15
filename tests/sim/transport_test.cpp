// The transport of the local service: client certificates, SOAP actions and the fault switches.
#include <gtest/gtest.h>

#include <chrono>

#include "esocial_sim/operations.h"
#include "sim_test_support.h"

namespace sim_test {
namespace {

using esocial_sim::Fault;
using esocial_sim::Operation;
using test_support::sharedTestCertificates;

using TransportTest = SimServerTest;

// No test here sends a batch first, so this protocol belongs to none; the tests look at the HTTP
// status and the envelope, not at the outcome of the consultation.
const std::string consultation = consultationDocument("1.2.202401.0000000000000000001");

// Path and action come from the same operationInfo entry, so the request is a matching one and a
// failure comes from the certificate or the fault switch under test.
Reply consult(int port, const test_support::TestIdentity& client) {
    const auto& info = esocial_sim::operationInfo(Operation::ConsultBatch);
    return post(port, std::string(info.path), info.action(),
                requestEnvelope(Operation::ConsultBatch, consultation), client);
}

// A second TestCertificates object acts as the foreign authority. A refused handshake gives no
// HTTP answer, which post reports as status 0 and not as an HTTP error code.
TEST_F(TransportTest, OnlyValidCertificatesOfTheClientAuthorityGetIn) {
    const test_support::TestCertificates otherAuthority;
    EXPECT_EQ(consult(server_->port(), sharedTestCertificates().company()).status, 200);
    EXPECT_EQ(consult(server_->port(), sharedTestCertificates().expired()).status, 0)
        << "expired certificates fail the handshake";
    EXPECT_EQ(consult(server_->port(), otherAuthority.company()).status, 0)
        << "certificates of another authority fail the handshake";
}

// The consultation's action and envelope go to the path of the sending operation. Each part is
// valid by itself; only the combination is wrong, and it must come back as a SOAP fault with
// status 500.
TEST_F(TransportTest, AnActionTheServiceDoesNotKnowIsAContractMismatchFault) {
    const auto& send = esocial_sim::operationInfo(Operation::SendBatch);
    const auto& consultInfo = esocial_sim::operationInfo(Operation::ConsultBatch);
    const Reply reply = post(server_->port(), std::string(send.path), consultInfo.action(),
                             requestEnvelope(Operation::ConsultBatch, consultation),
                             sharedTestCertificates().company());
    EXPECT_EQ(reply.status, 500);
    EXPECT_NE(reply.body.find("ContractFilter mismatch"), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("<s:Fault>"), std::string::npos) << reply.body;
}

TEST_F(TransportTest, FaultSwitchesBreakTheAnswerAsTold) {
    // Each row names a text the body must contain and one it must not. MalformedAnswer, for
    // instance, has status 200 and the opening envelope tag but no closing one, so the status
    // alone would not reveal it. "<ConsultarLoteEventosResponse" is left without its closing
    // bracket so that attributes may follow.
    const struct {
        Fault fault;
        int status;
        const char* mustHold;
        const char* mustLack;
    } cases[] = {
        {Fault::HttpError, 500, "InternalServiceFault", "ConsultarLoteEventosResponse"},
        {Fault::MissingResult, 200, "<ConsultarLoteEventosResponse", "ConsultarLoteEventosResult"},
        {Fault::MalformedAnswer, 200, "<s:Envelope", "</s:Envelope>"},
        {Fault::RefusedCertificate, 403, "403", "Envelope"},
        {Fault::None, 200, "<ConsultarLoteEventosResult>", "Fault"},
    };
    for (const auto& broken : cases) {
        // All rows use one running server, and each call replaces the fault of the row before.
        // None comes last and so also shows that the service answers normally again after the
        // faults.
        server_->setFault(broken.fault);
        const Reply reply = consult(server_->port(), sharedTestCertificates().company());
        const auto name = esocial_sim::faultName(broken.fault);
        EXPECT_EQ(reply.status, broken.status) << name;
        EXPECT_NE(reply.body.find(broken.mustHold), std::string::npos) << name << reply.body;
        EXPECT_EQ(reply.body.find(broken.mustLack), std::string::npos) << name << reply.body;
    }
}

TEST_F(TransportTest, DelayAndTimeOutHoldTheAnswer) {
    using Clock = std::chrono::steady_clock;
    // The delay is set before the fault that uses it. Only a lower bound is checked, on a steady
    // clock, so a slow machine or a change of the system time does not fail the test.
    server_->setFaultDelay(std::chrono::milliseconds(1200));
    server_->setFault(Fault::Delay);
    const auto start = Clock::now();
    EXPECT_EQ(consult(server_->port(), sharedTestCertificates().company()).status, 200);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1200));

    server_->setFault(Fault::Timeout);
    const auto& info = esocial_sim::operationInfo(Operation::ConsultBatch);
    // The call goes through post directly because consult keeps the default read limit of 10
    // seconds; the final 1 makes the client give up after one second.
    const Reply silent = post(server_->port(), std::string(info.path), info.action(),
                              requestEnvelope(Operation::ConsultBatch, consultation),
                              sharedTestCertificates().company(), 1);
    EXPECT_EQ(silent.status, 0) << "the client gives up";
}

TEST_F(TransportTest, TheControlPathSwitchesFaultsAtRunTime) {
    // The request body is the name of the fault and the action stays empty. The 200 answers the
    // switch itself; the consultation after it then gets the 500 of the HTTP error.
    const Reply switched = post(server_->port(), "/controle/falha", "", "erro-http",
                                sharedTestCertificates().company());
    EXPECT_EQ(switched.status, 200);
    EXPECT_EQ(consult(server_->port(), sharedTestCertificates().company()).status, 500);
    // An unknown fault name is answered with 400.
    EXPECT_EQ(post(server_->port(), "/controle/falha", "", "inexistente",
                   sharedTestCertificates().company())
                  .status,
              400);
}

}  // namespace
}  // namespace sim_test
