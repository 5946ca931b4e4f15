#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "esocial/answers/answer_records.h"

namespace esocial {

// One downloaded file: its own status, the event's Id and receipt number, and its document: the
// receipt when the answer has one, otherwise the event.
struct TArquivoCollectionItem {
    TStatus status;
    std::string Id;
    std::string nrRec;
    std::string XML;
};

using TArquivoCollection = std::vector<TArquivoCollectionItem>;

// The answer of the event download (download / retornoSolicDownloadEvts).
class TRetDownloadEvt {
  public:
    static constexpr std::string_view rootElement = "download";

    explicit TRetDownloadEvt(std::string retorno) : retorno_(std::move(retorno)) {}

    const std::string& Retorno() const { return retorno_; }

    // Fills the records; false when the text holds no download answer or a value that cannot be
    // read, the records keeping what was read up to there.
    bool ReadAnswer();

    TStatus status;  // without occurrences: the service gives none here
    TArquivoCollection arquivos;

  private:
    std::string retorno_;
};

}  // namespace esocial
