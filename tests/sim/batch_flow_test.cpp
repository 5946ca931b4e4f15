// A batch's life at the local service: reception, waiting, processing, receipts and totalizers.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "esocial/xml/xml_tree.h"
#include "esocial_sim/xml_reading.h"
#include "sim_test_support.h"
#include "support/sample_events.h"

namespace sim_test {
namespace {

using esocial_sim::Operation;

// The three Ids differ in their last digits alone. They must stay distinct, because an Id that
// comes back with other content is refused with occurrence 143.
constexpr const char* salaryRubricId = "ID1123456780000002024030514070900011";
constexpr const char* withheldRubricId = "ID1123456780000002024030514070900012";
constexpr const char* remunerationId = "ID1123456780000002024030514070900013";

// Two calls give the same Id and the same content, which the service takes as one event sent
// twice. The restart test relies on this to produce a duplicate.
std::string salaryRubric() { return signedEvent(rubricEvent(salaryRubricId, "1000", "1", "11")); }

// Goes with salaryRubric before a remuneration is sent: the service refuses an S-1200 with
// occurrence 1010 when rubric 9201 was not declared.
std::string withheldRubric() {
    return signedEvent(rubricEvent(withheldRubricId, "9201", "2", "31"));
}

// The evento elements of a processed batch.
std::vector<const xmlNode*> eventResults(const Answer& answer) {
    // The nodes belong to the answer's document, so the Answer must outlive the returned vector.
    // That is why the tests keep the answer in a named variable instead of passing a temporary.
    return esocial_sim::childElements(
        esocial_sim::descendantElement(answer.root(), "retornoEventos"), "evento");
}

// The batch has a cdResposta of its own. Starting from the event's processamento gives the code of
// this event, which can be a refusal inside a processed batch.
std::string resultCode(const xmlNode* event) {
    return esocial_sim::textAt(esocial_sim::descendantElement(event, "processamento"),
                               {"cdResposta"});
}

// Each code is followed by a space, so a single occurrence reads "105 " and an event without
// occurrences gives an empty string. Expected values in the tests must carry that trailing space.
std::string occurrenceCodes(const xmlNode* event) {
    std::string codes;
    for (const xmlNode* occurrence : esocial_sim::childElements(
             esocial_sim::descendantElement(event, "ocorrencias"), "ocorrencia")) {
        codes += esocial_sim::textAt(occurrence, {"codigo"}) + " ";
    }
    return codes;
}

// The signed document with the Base64 text of its signature value and certificate broken into
// lines of 64 characters, as many signing tools write them.
std::string withWrappedBase64(std::string document) {
    for (const std::string element : {"SignatureValue", "X509Certificate"}) {
        const std::string open = "<" + element + ">";
        // The document has to contain the element with exactly this opening tag, without prefix or
        // attributes, since the result of find is used as it comes.
        const auto start = document.find(open) + open.size();
        const auto end = document.find("</" + element + ">", start);
        std::string wrapped;
        // A value of 150 characters is cut into pieces of 64, 64 and 22, each put after a line
        // break; min keeps the last piece from running into the closing tag.
        for (auto at = start; at < end; at += 64) {
            wrapped += "\n" + document.substr(at, std::min<std::size_t>(64, end - at));
        }
        // The replacement waits until the loop is done because start and end refer to the
        // unwrapped text. The signature stays valid: line breaks don't change what Base64 decodes
        // to, and neither element is part of the data that is signed.
        document.replace(start, end - start, wrapped + "\n");
    }
    return document;
}

// The service knows the company: its S-1000 was accepted.
class BatchFlowTest : public SimServerTest {
  protected:
    // Without an accepted S-1000 the rubrics that these tests send would be answered 407 with
    // occurrence 1001.
    void SetUp() override {
        SimServerTest::SetUp();
        acceptEmployer();
    }
};

TEST_F(BatchFlowTest, ASentBatchWaitsThenComesBackWithASignedReceipt) {
    const std::string protocol = sendBatch(1, {salaryRubric()});
    // The protocol is 1.2, six digits and nineteen digits, as in 1.2.202401.0000000000000000999.
    // The 2 goes with restricted production; the receipts of production begin with 1.1.
    EXPECT_TRUE(std::regex_match(protocol, std::regex(R"(1\.2\.\d{6}\.\d{19})"))) << protocol;

    // Asked right after the sending and before processedBatch, as this is the moment when the
    // batch is still expected to be waiting. The answer then carries code 101, a positive estimate
    // in place of results, and the same protocol.
    const Answer waiting = validAnswer(
        Operation::ConsultBatch, call(Operation::ConsultBatch, consultationDocument(protocol)));
    EXPECT_EQ(waiting.value("cdResposta"), "101");
    EXPECT_GT(std::stoi(waiting.value("tempoEstimadoConclusao")), 0);
    EXPECT_EQ(waiting.value("protocoloEnvio"), protocol);

    const Answer processed = processedBatch(protocol);
    // This 201 is the batch's code. The event's own code is checked separately below, since a
    // batch can be processed while its events are refused.
    EXPECT_EQ(processed.value("cdResposta"), "201");
    const auto events = eventResults(processed);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(resultCode(events[0]), "201") << processed.text;
    const std::string receipt =
        esocial_sim::textAt(esocial_sim::descendantElement(events[0], "recibo"), {"nrRecibo"});
    EXPECT_TRUE(std::regex_match(receipt, std::regex(R"(1\.2\.\d{19})"))) << receipt;
    // The whole text is compared, so a repeated consultation may not issue a new receipt or change
    // any other detail of the answer.
    EXPECT_EQ(processed.text, processedBatch(protocol).text) << "a processed batch answers alike";
}

TEST_F(BatchFlowTest, RefusedEventsCarryTheCodeOfTheirFault) {
    std::string tampered = salaryRubric();
    // Both texts are 12 characters long and the change comes after signing. The document keeps its
    // form and just its digest stops matching, which leads to 405 and not to another refusal.
    tampered.replace(tampered.find("Rubrica 1000"), 12, "Rubrica 2000");
    const std::string periodic = signedEvent(remunerationEvent(remunerationId));
    const std::string exclusion = signedEvent(test_support::sampleExclusionEvent());

    // Two different faults travel in one batch to show that events are judged one by one: the
    // first gets 405, the second 406, in the order sent.
    const Answer processed = processedBatch(sendBatch(1, {tampered, periodic}));
    const auto events = eventResults(processed);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(resultCode(events[0]), "405") << "signature no longer matches";
    EXPECT_EQ(resultCode(events[1]), "406") << "periodic event in the tables group";
    EXPECT_EQ(esocial_sim::descendantElement(events[0], "recibo"), nullptr);

    // The exclusion needs a batch of its own, because a batch has one group and this event goes in
    // group 2.
    const Answer excludedAnswer = processedBatch(sendBatch(2, {exclusion}));
    const auto excluded = eventResults(excludedAnswer);
    ASSERT_EQ(excluded.size(), 1u);
    EXPECT_EQ(resultCode(excluded[0]), "401") << excludedAnswer.text;
    EXPECT_EQ(occurrenceCodes(excluded[0]), "105 ") << "the excluded receipt does not exist";
}

TEST_F(BatchFlowTest, AnEventSentAgainGetsItsFirstReceiptOnlyWhenItPassesAndHasTheSameContent) {
    const std::string rubric = salaryRubric();
    const std::string remuneration = signedEvent(remunerationEvent(remunerationId));
    // The rubric is put first because the receipt kept here has to be the rubric's, and the batch
    // answer holds one for the withheld rubric as well.
    const std::string rubricReceipt =
        processedBatch(sendBatch(1, {rubric, withheldRubric()})).value("nrRecibo");
    // Sent after the rubrics, which the service must know before it accepts a remuneration that
    // uses them.
    const std::string remunerationReceipt =
        processedBatch(sendBatch(3, {remuneration})).value("nrRecibo");
    ASSERT_FALSE(rubricReceipt.empty());
    ASSERT_FALSE(remunerationReceipt.empty());

    // Each is sent again in the tables group, where the rubric belongs and the remuneration not.
    const struct {
        const char* name;
        std::string event;
        const char* code;     // of the answer to the event sent again
        std::string receipt;  // the receipt of the first sending, for a duplicate
        // Written as occurrenceCodes joins them, with the space after the code.
        const char* occurrence;
    } cases[] = {
        {"the same document", rubric, "201", rubricReceipt, ""},
        {"the same content, Base64 values wrapped at 64 columns", withWrappedBase64(rubric), "201",
         rubricReceipt, ""},
        {"the same Id with other content",
         signedEvent(rubricEvent(salaryRubricId, "1000", "1", "12")), "401", "", "143 "},
        {"the same event in the wrong group", remuneration, "406", "", "150 "},
    };
    // All four go in group 1. Changing the last rubric argument from 11 to 12 under the same Id
    // gives 401 and 143 instead of the old receipt. The remuneration was accepted in group 3, yet
    // in group 1 it gets 406 and 150: having a receipt does not excuse an event from the group
    // check.
    for (const auto& resent : cases) {
        SCOPED_TRACE(resent.name);
        const Answer again = processedBatch(sendBatch(1, {resent.event}));
        const auto events = eventResults(again);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(resultCode(events[0]), resent.code) << again.text;
        // A case with an expected receipt is a duplicate and must be marked "true"; otherwise the
        // attribute has to be empty or absent. The string_view makes this a comparison of text,
        // not of pointers.
        EXPECT_EQ(esocial::attributeValue(events[0], "evtDupl"),
                  std::string_view(resent.receipt.empty() ? "" : "true"));
        EXPECT_EQ(
            esocial_sim::textAt(esocial_sim::descendantElement(events[0], "recibo"), {"nrRecibo"}),
            resent.receipt);
        EXPECT_EQ(occurrenceCodes(events[0]), resent.occurrence);
    }
}

TEST_F(BatchFlowTest, ProductionAndRestrictedProductionKeepTheirEventsApart) {
    // The same events, Ids included, sent to restricted production and then to production: each
    // environment takes them as new ones, and each finds only its own duplicates.
    const struct {
        const char* name;
        int group;
        // Kept unsigned because moving it to production changes its content. The environment is
        // set first and signedEvent runs afterwards, in send.
        std::string document;  // for restricted production
    } sequence[] = {
        {"S-1000", 1, employerEvent("ID1123456780000002024030514070900017")},
        {"S-1010 of the salary", 1, rubricEvent(salaryRubricId, "1000", "1", "11")},
        {"S-1010 of the withholding", 1, rubricEvent(withheldRubricId, "9201", "2", "31")},
        {"S-1200", 3, remunerationEvent(remunerationId)},
    };
    const struct {
        std::string name;
        // A plain function pointer is enough: the lambda captures nothing and so converts to one,
        // and inProduction is used directly.
        std::string (*prepare)(std::string);
        std::regex receipt;
    } environments[] = {
        {"restricted production", [](std::string document) { return document; },
         std::regex(R"(1\.2\.\d{19})")},
        {"production", inProduction, std::regex(R"(1\.1\.\d{19})")},
    };
    // Holds copies of the texts, since the answer and its nodes are gone once send returns.
    struct Outcome {
        std::string code;
        std::string duplicate;  // evtDupl
        std::string receipt;
        std::string text;
    };
    const auto send = [&](int group, const std::string& document) {
        const Answer processed = processedBatch(sendBatch(group, {signedEvent(document)}));
        const auto events = eventResults(processed);
        // ASSERT macros can't be used in a lambda that returns a value. An unexpected number of
        // events gives an empty code instead, which fails the comparison with "201" and prints the
        // answer's text.
        if (events.size() != 1) return Outcome{{}, {}, {}, processed.text};
        return Outcome{
            resultCode(events[0]), std::string(esocial::attributeValue(events[0], "evtDupl")),
            esocial_sim::textAt(esocial_sim::descendantElement(events[0], "recibo"), {"nrRecibo"}),
            processed.text};
    };

    std::map<std::string, std::string> receipts;  // by environment and event
    // The first round sends everything to both environments before anything is repeated.
    // Production receives the Ids that restricted production already holds and must still treat
    // them as new. Within an environment the sequence keeps its order: employer, rubrics, then the
    // remuneration that needs them.
    for (const auto& environment : environments) {
        for (const auto& event : sequence) {
            SCOPED_TRACE(environment.name + ", " + event.name);
            const Outcome first = send(event.group, environment.prepare(event.document));
            EXPECT_EQ(first.code, "201") << first.text;
            EXPECT_EQ(first.duplicate, "") << first.text;
            EXPECT_TRUE(std::regex_match(first.receipt, environment.receipt)) << first.receipt;
            receipts[environment.name + event.name] = first.receipt;
        }
    }
    // By now both environments hold the same Ids, so a lookup that ignored the environment could
    // return the other one's receipt. The map, keyed by environment and event name, tells which
    // receipt belongs here.
    for (const auto& environment : environments) {
        for (const auto& event : sequence) {
            SCOPED_TRACE(environment.name + ", " + event.name + " sent again");
            const Outcome again = send(event.group, environment.prepare(event.document));
            EXPECT_EQ(again.code, "201") << again.text;
            EXPECT_EQ(again.duplicate, "true") << again.text;
            EXPECT_EQ(again.receipt, receipts[environment.name + event.name]);
        }
    }
}

TEST_F(BatchFlowTest, AnAcceptedRemunerationBringsItsContributionBases) {
    // Both rubrics have to be accepted first, or the remunerations below would be refused and
    // bring no totalizer.
    processedBatch(sendBatch(1, {salaryRubric(), withheldRubric()}));
    const struct {
        const char* period;
        // The monthly and the annual remuneration need different Ids, because the second would
        // otherwise be the same Id with other content. The period 2024-02 gives bases with ind13
        // 0, the year 2024 gives ind13 1.
        const char* id;
        const char* ind13;
    } cases[] = {
        {"2024-02", remunerationId, "0"},
        {"2024", "ID1123456780000002024030514070900014", "1"},
    };
    for (const auto& remuneration : cases) {
        SCOPED_TRACE(remuneration.period);
        const Answer processed = processedBatch(
            sendBatch(3, {signedEvent(remunerationEvent(remuneration.id, remuneration.period))}));
        const auto events = eventResults(processed);
        ASSERT_EQ(events.size(), 1u);
        const xmlNode* total = esocial_sim::childElement(events[0], "tot");
        ASSERT_NE(total, nullptr) << processed.text;
        EXPECT_EQ(esocial::attributeValue(total, "tipo"), "S5001");

        std::map<std::string, std::string> bases;
        // Starts at the first infoBaseCS and goes on through its siblings. Collecting the amounts
        // by tpValor makes their order irrelevant, and comparing the whole map also catches a type
        // that should not be there.
        for (const xmlNode* base = esocial_sim::descendantElement(total, "infoBaseCS");
             base != nullptr; base = base->next) {
            EXPECT_EQ(esocial_sim::textAt(base, {"ind13"}), remuneration.ind13);
            bases[esocial_sim::textAt(base, {"tpValor"})] = esocial_sim::textAt(base, {"valor"});
        }
        EXPECT_EQ(bases, (std::map<std::string, std::string>{{"11", "3500.00"}, {"21", "350.50"}}));
        // The totalizer must name the receipt of the very event that caused it, read here from the
        // same evento element.
        EXPECT_EQ(
            esocial_sim::textAt(esocial_sim::descendantElement(total, "ideEvento"),
                                {"nrRecArqBase"}),
            esocial_sim::textAt(esocial_sim::descendantElement(events[0], "recibo"), {"nrRecibo"}));
    }
}

TEST_F(BatchFlowTest, ClosingAPeriodBringsTheEmployerTotalOfItsBases) {
    processedBatch(sendBatch(1, {salaryRubric(), withheldRubric()}));
    // Sent before the closings, since the employer total is made from what was accepted by then.
    // It covers 2024-02 and leaves 2024-03 without any remuneration.
    processedBatch(sendBatch(3, {signedEvent(remunerationEvent(remunerationId))}));
    const Answer processed = processedBatch(sendBatch(
        3, {signedEvent(closingEvent("ID1123456780000002024030514070900015", "2024-02")),
            signedEvent(closingEvent("ID1123456780000002024030514070900016", "2024-03"))}));
    const auto events = eventResults(processed);
    ASSERT_EQ(events.size(), 2u);

    const struct {
        const char* period;
        // With remunerations in the month the answer is 1; a month closed without them gives 3 and
        // no amounts, which is why the last two texts of 2024-03 are empty.
        const char* existence;  // indExistInfo
        const char* base;       // vrBcCp00 of the establishment
        const char* withheld;   // vrDescCP
    } cases[] = {
        {"2024-02", "1", "3500.00", "350.50"},
        {"2024-03", "3", "", ""},
    };
    // Results come in the order of the sending, so the index pairs each event with its case. The
    // size check above keeps the index within cases.
    for (std::size_t at = 0; at < events.size(); ++at) {
        SCOPED_TRACE(cases[at].period);
        EXPECT_EQ(resultCode(events[at]), "201") << processed.text;
        const xmlNode* total = esocial_sim::childElement(events[at], "tot");
        ASSERT_NE(total, nullptr) << processed.text;
        EXPECT_EQ(esocial::attributeValue(total, "tipo"), "S5011");
        const xmlNode* contributions = esocial_sim::descendantElement(total, "infoCS");
        EXPECT_EQ(esocial_sim::textAt(contributions, {"nrRecArqBase"}),
                  esocial_sim::textAt(esocial_sim::descendantElement(events[at], "recibo"),
                                      {"nrRecibo"}));
        EXPECT_EQ(esocial_sim::textAt(total, {"eSocial", "evtCS", "ideEvento", "perApur"}),
                  cases[at].period);
        EXPECT_EQ(esocial_sim::textAt(contributions, {"indExistInfo"}), cases[at].existence);
        EXPECT_EQ(esocial_sim::textAt(contributions, {"infoCPSeg", "vrDescCP"}),
                  cases[at].withheld);
        EXPECT_EQ(esocial_sim::textAt(esocial_sim::descendantElement(contributions, "basesCp"),
                                      {"vrBcCp00"}),
                  cases[at].base);
    }
}

TEST_F(BatchFlowTest, BatchesTheServiceCannotTakeAreRefusedAtReception) {
    const std::string rubric = salaryRubric();
    // Each document has one fault. The batch of 51 is one over the limit of 50. The schema pattern
    // runs on into the element after ideEmpregador, so it changes the employer number in the batch
    // header and leaves the signed event as it was.
    const struct {
        const char* name;
        std::string document;
        const char* code;
    } cases[] = {
        {"empty", batchDocument(1, {}), "405"},
        {"over 50 events", batchDocument(1, std::vector<std::string>(51, rubric)), "401"},
        {"invalid group", batchDocument(7, {rubric}), "401"},
        {"other batch version",
         std::regex_replace(batchDocument(1, {rubric}), std::regex("envio/v1_1_1"), "envio/v1_0_0"),
         "403"},
        {"schema",
         std::regex_replace(batchDocument(1, {rubric}),
                            std::regex("<nrInsc>12345678</nrInsc></ideEmpregador><ideT"),
                            "<nrInsc>X</nrInsc></ideEmpregador><ideT"),
         "402"},
    };
    for (const auto& refused : cases) {
        const Answer answer =
            validAnswer(Operation::SendBatch, call(Operation::SendBatch, refused.document));
        EXPECT_EQ(answer.value("cdResposta"), refused.code) << refused.name;
        // A refused batch gets no protocol, so there is nothing to consult later.
        EXPECT_EQ(answer.value("protocoloEnvio"), "") << refused.name;
    }
}

TEST_F(BatchFlowTest, ConsultationsTheServiceCannotAnswerAreRequestErrors) {
    // Well formed but not issued in this test. The other two cases start from the same document
    // and get 503 and 502 rather than 501, so version and schema are judged before the protocol is
    // looked up. Replacing protocoloEnvio renames both tags, which keeps the XML well formed and
    // breaks the schema alone.
    const std::string unknown = consultationDocument("1.2.202401.0000000000000000999");
    const struct {
        const char* name;
        std::string document;
        const char* code;
        const char* occurrence;
    } cases[] = {
        {"unknown protocol", unknown, "501", "605"},
        {"other version", std::regex_replace(unknown, std::regex("v1_0_0"), "v1_1_0"), "503", ""},
        {"schema", std::regex_replace(unknown, std::regex("protocoloEnvio"), "protocolo"), "502",
         ""},
    };
    for (const auto& consultation : cases) {
        SCOPED_TRACE(consultation.name);
        const Answer answer = validAnswer(Operation::ConsultBatch,
                                          call(Operation::ConsultBatch, consultation.document));
        EXPECT_EQ(answer.value("cdResposta"), consultation.code) << answer.text;
        EXPECT_EQ(answer.value("codigo"), consultation.occurrence);
    }
}

TEST_F(BatchFlowTest, ProtocolsAndReceiptsOutliveARestart) {
    const std::string protocol = sendBatch(1, {salaryRubric()});
    // The restart falls between sending and consulting, so the service must still know a batch
    // that it has received but not yet answered.
    restartServer();
    const Answer processed = processedBatch(protocol);
    EXPECT_EQ(processed.value("cdResposta"), "201");
    const std::string receipt = processed.value("nrRecibo");
    ASSERT_FALSE(receipt.empty());

    // This second restart comes after processing and checks that the receipt was kept, not issued
    // anew.
    restartServer();
    EXPECT_EQ(processedBatch(protocol).value("nrRecibo"), receipt);
    EXPECT_EQ(processedBatch(sendBatch(1, {salaryRubric()})).value("nrRecibo"), receipt)
        << "duplicates are found across restarts";
}

}  // namespace
}  // namespace sim_test
