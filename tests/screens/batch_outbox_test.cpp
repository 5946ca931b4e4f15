// What a send answer must hold before the outbox takes it as the verdict on a batch.

#include "screens/batch_outbox.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "esocial/answers/ret_envio_lote.h"
#include "support/answer_texts.h"

namespace {

struct AnswerCase {
    const char* name;
    const char* pattern;  // what is taken out of, or changed in, the captured answer
    const char* replacement;
    const char* missing;  // what the answer is said to lack; empty for a verdict
};

TEST(SendAnswer, OnlyAnAnswerWithItsCodeAndTheProtocolOfATakenBatchDecidesTheBatch) {
    const std::vector<AnswerCase> cases{
        {"taken, with its protocol", "$^", "", ""},
        {"without its code", R"(<cdResposta>\d+</cdResposta>)", "", "(cdResposta)"},
        {"taken without a protocol", R"(<protocoloEnvio>[^<]*</protocoloEnvio>)", "",
         "(protocoloEnvio)"},
        {"taken with a blank protocol", R"(<protocoloEnvio>[^<]*</protocoloEnvio>)",
         "<protocoloEnvio>  </protocoloEnvio>", "(protocoloEnvio)"},
        // A refused batch has no protocol to give: its code is the verdict.
        {"refused", R"(<cdResposta>201</cdResposta>[\s\S]*</dadosRecepcaoLote>)",
         "<cdResposta>402</cdResposta><descResposta>Schema Inválido.</descResposta></status>", ""},
    };
    const std::string captured = test_support::capturedAnswer("envio-201-recebido-2021.xml");
    for (const AnswerCase& answerCase : cases) {
        SCOPED_TRACE(answerCase.name);
        esocial::TRetEnvioLote answer(
            std::regex_replace(captured, std::regex(answerCase.pattern), answerCase.replacement));
        ASSERT_TRUE(answer.ReadAnswer());
        const std::string missing = screens::missingInSendAnswer(answer);
        if (std::string(answerCase.missing).empty()) {
            EXPECT_EQ(missing, "");
        } else {
            EXPECT_NE(missing.find(answerCase.missing), std::string::npos) << missing;
        }
    }
}

}  // namespace
