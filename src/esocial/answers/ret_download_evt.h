#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esocial/answers/answer_group.h"
#include "esocial/answers/answer_records.h"

namespace esocial {

// One downloaded file: its own status, the event's Id and receipt number, the event's document
// and the document of its receipt, each when the answer has it.
struct TArquivoCollectionItem {
    TStatus status;
    std::string Id;
    std::string nrRec;
    std::string XML;
    std::string XMLRecibo;
};

using TArquivoCollection = std::vector<TArquivoCollectionItem>;

// The answer of the event download (download / retornoSolicDownloadEvts).
class TRetDownloadEvt : public AnswerReader {
  public:
    static constexpr std::string_view rootElement = "download";

    explicit TRetDownloadEvt(std::string retorno) : AnswerReader(std::move(retorno)) {}

    // Fills the records; false when the text holds no download answer or a value that cannot be
    // read, the records keeping what was read up to there.
    bool ReadAnswer();

    TStatus status;  // without occurrences: the service gives none here
    TArquivoCollection arquivos;
};

}  // namespace esocial
