// The rules the service applies across events: each case sends what the company sent before,
// which must be accepted, then one more event, and checks the answer to that one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "esocial_sim/xml_reading.h"
#include "sim_test_support.h"

namespace sim_test {
namespace {

// The remunerations sent here count as this worker's: an exclusion told of this CPF and the right
// month is accepted, one told of otherCpf gets occurrence 105.
constexpr std::string_view workerCpf = "12345678909";
constexpr std::string_view otherCpf = "98765432100";

// A distinct event Id of the test company for each call.
std::string nextId() {
    static int sequence = 0;
    std::string number = std::to_string(++sequence);
    // Pads with zeros to five digits, so call 7 ends in 00007 and the Id has 36 characters. The
    // number must not exceed five digits, as the subtraction is unsigned. The counter runs on
    // across the cases and is not reset with the server's state.
    number.insert(0, 5 - number.size(), '0');
    return "ID11234567800000020240101000000" + number;
}

// An event to send: its batch group and its unsigned document, made from the receipts of what
// the case sent before.
struct Sending {
    int group;
    std::string document;
};
using Step = std::function<Sending(const std::vector<std::string>& receipts)>;

// A step is a recipe, run when the case reaches it. nextId() is called inside the lambda, so every
// run gets a fresh Id and no sending is taken for a duplicate. The lambda keeps the string_view
// and not a copy of its text, so arguments must outlive the step, as string literals do.
Step employer(std::string_view validFrom = "2024-01") {
    return [=](const auto&) { return Sending{1, employerEvent(nextId(), validFrom)}; };
}
Step rubric(std::string_view code, std::string_view validFrom = "2024-01") {
    return [=](const auto&) {
        // Code 1000 gets "1" and "11", any other code "2" and "31". These are the values that the
        // batch tests give to rubrics 1000 and 9201.
        return Sending{1, rubricEvent(nextId(), code, code == "1000" ? "1" : "2",
                                      code == "1000" ? "11" : "31", validFrom)};
    };
}
Step remuneration(std::string_view period = "2024-02") {
    return [=](const auto&) { return Sending{3, remunerationEvent(nextId(), period)}; };
}
// The S-1200 of a period rectifying the event of the last receipt.
Step remunerationRectifyingLast(std::string_view period) {
    // Needs at least one earlier receipt, and the last one has to be the S-1200's, so the
    // remuneration must be the last step before it.
    return [=](const std::vector<std::string>& receipts) {
        return Sending{3, rectifying(remunerationEvent(nextId(), period), receipts.back())};
    };
}
Step payment(std::string_view period, std::string_view paidOn, std::string_view demonstrative) {
    return [=](const auto&) {
        // The fixed 2024-02 is the default month of remuneration(), so a case varies the payment's
        // period, its date and the demonstrative while the month referred to stays the same.
        return Sending{3, paymentEvent(nextId(), period, paidOn, "2024-02", demonstrative)};
    };
}
Step closing(std::string_view period) {
    return [=](const auto&) { return Sending{3, closingEvent(nextId(), period)}; };
}
Step reopening(std::string_view period) {
    return [=](const auto&) { return Sending{3, reopeningEvent(nextId(), period)}; };
}
Step leave() {
    return [](const auto&) { return Sending{2, leaveEvent(nextId(), workerCpf, "M001")}; };
}
// The S-3000 of the S-1200 of the last receipt, as told of a worker and a period.
Step exclusionOfLast(std::string_view cpf, std::string_view period) {
    // The receipt is right in any case; cpf and period are what the exclusion claims about it. A
    // claim that differs from the accepted remuneration is what the refused cases test.
    return [=](const std::vector<std::string>& receipts) {
        return Sending{2, exclusionEvent(nextId(), "S-1200", receipts.back(), cpf, period)};
    };
}
// The S-3000 of the S-1200 sent just before the last receipt.
Step exclusionOfOneButLast() {
    // Meant for a list that ends with the remuneration and its exclusion. With five receipts,
    // index 4 is the exclusion and index 3 the S-1200.
    return [](const std::vector<std::string>& receipts) {
        return Sending{2, exclusionEvent(nextId(), "S-1200", receipts.at(receipts.size() - 2),
                                         workerCpf, "2024-02")};
    };
}

// The step's event sent to production instead of restricted production.
Step toProduction(Step step) {
    // The wrapped step gets the same receipts, so an event for production can name a receipt of
    // restricted production. The document is still unsigned here; send signs it after the change.
    return [=](const std::vector<std::string>& receipts) {
        Sending sending = step(receipts);
        sending.document = inProduction(std::move(sending.document));
        return sending;
    };
}

class BusinessRulesTest : public SimServerTest {
  protected:
    // The answer code, the occurrence codes and the receipt of a sending.
    struct Result {
        std::string code;
        std::string occurrences;
        std::string receipt;
        std::string text;
    };

    // The batch holds one event, so the first evento element is the one wanted. The texts are
    // copied into the Result because the nodes end with the local answer.
    Result send(const Sending& sending) {
        const Answer answer =
            processedBatch(sendBatch(sending.group, {signedEvent(sending.document)}));
        const xmlNode* event = esocial_sim::descendantElement(answer.root(), "evento");
        Result result{
            esocial_sim::textAt(esocial_sim::descendantElement(event, "processamento"),
                                {"cdResposta"}),
            {},
            esocial_sim::textAt(esocial_sim::descendantElement(event, "recibo"), {"nrRecibo"}),
            answer.text};
        for (const xmlNode* occurrence : esocial_sim::childElements(
                 esocial_sim::descendantElement(event, "ocorrencias"), "ocorrencia")) {
            // The same form as the expected values, with a space after every code.
            result.occurrences += esocial_sim::textAt(occurrence, {"codigo"}) + " ";
        }
        return result;
    }
};

// Several refusals stand beside an accepted neighbour that differs in one point. A rectification
// told of 2024-03 gets 105 and one of 2024-02 passes; a closed month gives 1060 and the same month
// reopened gives 201. Keep such pairs together when changing a case, since the accepted one shows
// that the refusal comes from the rule and not from the setup.
TEST_F(BusinessRulesTest, AnEventBreakingARuleIsRefusedWithItsOccurrence) {
    const struct {
        const char* name;
        // The order counts: a step adds one receipt, and the last one is what exclusions and
        // rectifications refer to. For this reason some production cases put the remuneration of
        // restricted production after the production steps.
        std::vector<Step> before;  // each accepted
        Step event;
        // The refusals with occurrences 1001, 1020 and 1051 come with 407, the others with 401.
        const char* code;
        const char* occurrences;
    } cases[] = {
        {"a table event before the employer's S-1000", {}, rubric("1000"), "407", "1001 "},
        {"a rubric valid before the S-1000",
         {employer()},
         rubric("1000", "2023-12"),
         "401",
         "1002 "},
        {"a remuneration of a month before the S-1000",
         {employer(), rubric("1000"), rubric("9201")},
         remuneration("2023-12"),
         "407",
         "1001 "},
        {"a rubric of the remuneration missing in S-1010",
         {employer(), rubric("1000")},
         remuneration(),
         "401",
         "1010 "},
        {"a second original remuneration of the worker and month",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         remuneration(),
         "401",
         "1040 "},
        {"a rectification of another month's remuneration",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         remunerationRectifyingLast("2024-03"),
         "401",
         "105 "},
        {"a rectification of the same month",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         remunerationRectifyingLast("2024-02"),
         "201",
         ""},
        {"a payment dated outside its period",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         payment("2024-02", "2024-03-06", "FOLHA202402"),
         "401",
         "1050 "},
        {"a payment of a demonstrative no remuneration declared",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         payment("2024-03", "2024-03-06", "1"),
         "407",
         "1051 "},
        {"a payment in the month it was paid of a declared demonstrative",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         payment("2024-03", "2024-03-06", "FOLHA202402"),
         "201",
         ""},
        {"a remuneration of a closed month",
         {employer(), rubric("1000"), rubric("9201"), closing("2024-02")},
         remuneration(),
         "401",
         "1060 "},
        {"a remuneration of a month reopened",
         {employer(), rubric("1000"), rubric("9201"), closing("2024-02"), reopening("2024-02")},
         remuneration(),
         "201",
         ""},
        {"a leave of a worker without a bond", {employer()}, leave(), "407", "1020 "},
        {"an exclusion told of another worker",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         exclusionOfLast(otherCpf, "2024-02"),
         "401",
         "105 "},
        {"an exclusion told of another month",
         {employer(), rubric("1000"), rubric("9201"), remuneration()},
         exclusionOfLast(workerCpf, "2024-03"),
         "401",
         "105 "},
        {"an exclusion of an event already excluded",
         {employer(), rubric("1000"), rubric("9201"), remuneration(),
          exclusionOfLast(workerCpf, "2024-02")},
         exclusionOfOneButLast(),
         "401",
         "105 "},
        {"a new original remuneration once the first was excluded",
         {employer(), rubric("1000"), rubric("9201"), remuneration(),
          exclusionOfLast(workerCpf, "2024-02")},
         remuneration(),
         "201",
         ""},
        {"a rubric in production with the S-1000 only in restricted production",
         {employer()},
         toProduction(rubric("1000")),
         "407",
         "1001 "},
        {"a remuneration in production with the rubrics only in restricted production",
         {employer(), rubric("1000"), rubric("9201"), toProduction(employer())},
         toProduction(remuneration()),
         "401",
         "1010 "},
        {"the remuneration of restricted production sent again to production",
         {employer(), rubric("1000"), rubric("9201"), remuneration(), toProduction(employer()),
          toProduction(rubric("1000")), toProduction(rubric("9201"))},
         toProduction(remuneration()),
         "201",
         ""},
        {"a remuneration in production of a month closed in restricted production",
         {employer(), rubric("1000"), rubric("9201"), closing("2024-02"), toProduction(employer()),
          toProduction(rubric("1000")), toProduction(rubric("9201"))},
         toProduction(remuneration()),
         "201",
         ""},
        {"an exclusion in production of a remuneration of restricted production",
         {employer(), rubric("1000"), rubric("9201"), toProduction(employer()), remuneration()},
         toProduction(exclusionOfLast(workerCpf, "2024-02")),
         "401",
         "105 "},
        {"a rectification in production of a remuneration of restricted production",
         {employer(), rubric("1000"), rubric("9201"), toProduction(employer()),
          toProduction(rubric("1000")), toProduction(rubric("9201")), remuneration()},
         toProduction(remunerationRectifyingLast("2024-02")),
         "401",
         "105 "},
    };
    for (const auto& rule : cases) {
        SCOPED_TRACE(rule.name);
        // Needed in every round: an S-1000 or remuneration accepted for one case would change the
        // answer in the next. The first case depends on no employer being known at all.
        freshState();
        std::vector<std::string> receipts;
        for (const Step& step : rule.before) {
            const Result before = send(step(receipts));
            // Stops the test here, because a refused step has no usable receipt and the answer to
            // the final event would then mean nothing.
            ASSERT_EQ(before.code, "201") << before.text;
            receipts.push_back(before.receipt);
        }
        const Result result = send(rule.event(receipts));
        EXPECT_EQ(result.code, rule.code) << result.text;
        EXPECT_EQ(result.occurrences, rule.occurrences) << result.text;
        // Both sides are true for a refusal and false for 201, so this checks that a receipt comes
        // with acceptance and with nothing else.
        EXPECT_EQ(result.receipt.empty(), std::string_view(rule.code) != "201");
    }
}

}  // namespace
}  // namespace sim_test
