/*
 * Reads the download answer into a status and one item per returned file. Both are cleared first,
 * so a repeated reading doesn't add to the earlier files.
 */
#include "esocial/answers/ret_download_evt.h"

#include "esocial/answers/answer_record_reading.h"

namespace esocial {

namespace {

void readArquivo(const AnswerGroup& arquivo, TArquivoCollectionItem& item) {
    readStatusCode(arquivo.group("status"), item.status);
    // An item without this group, or without rec below, keeps the empty strings it was created
    // with.
    if (const AnswerGroup evt = arquivo.group("evt")) {
        item.Id = evt.attribute("Id");
        item.XML = evt.wrappedDocument();
    }
    if (const AnswerGroup rec = arquivo.group("rec")) {
        item.nrRec = rec.attribute("nrRec");
        item.XMLRecibo = rec.wrappedDocument();
    }
}

}  // namespace

bool TRetDownloadEvt::ReadAnswer() {
    status = {};
    arquivos.clear();
    return readRoot(rootElement, [this](const AnswerGroup& answer) {
        readStatusCode(answer.group("status"), status);
        const AnswerGroup files = answer.group("retornoSolicDownloadEvts").group("arquivos");
        for (const AnswerGroup& arquivo : files.items("arquivo")) {
            // The item joins the list before it is read, so a failure midway leaves it there
            // partly filled.
            readArquivo(arquivo, arquivos.emplace_back());
        }
    });
}

}  // namespace esocial
