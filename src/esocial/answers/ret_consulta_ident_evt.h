#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_records.h"

namespace esocial {

struct TRetIdentEvtsCollectionItem {
    std::string id;
    std::string nrRec;
};

// The identifiers of one answer, at most 50; qtdeTotEvtsConsulta and dhUltimoEvtRetornado say
// whether a next query from that moment on has more.
struct TRetIdentEvtsCollection {
    std::int64_t qtdeTotEvtsConsulta = 0;
    DateTime dhUltimoEvtRetornado;
    std::vector<TRetIdentEvtsCollectionItem> items;
};

// The answer of the event-identifier query (retornoConsultaIdentificadoresEvts).
class TRetConsultaIdentEvt : public AnswerReader {
  public:
    static constexpr std::string_view rootElement = "retornoConsultaIdentificadoresEvts";

    explicit TRetConsultaIdentEvt(std::string retorno) : AnswerReader(std::move(retorno)) {}

    // Fills the records; false when the text holds no identifier answer or a value that cannot
    // be read, the records keeping what was read up to there.
    bool ReadAnswer();

    TStatus status;  // without occurrences: the service gives none here
    TRetIdentEvtsCollection retornoIdentificadoresEvts;
};

}  // namespace esocial
