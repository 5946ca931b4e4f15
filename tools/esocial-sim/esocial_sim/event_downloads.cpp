/*
 * Turns a download request into its answer by looking up each requested key in the store, either
 * by Id or by receipt number depending on the operation. The early-month test and its refusal are
 * separate functions, so the caller has to ask downloadsRefusedOn first; downloadRequestAnswer
 * does not check the date.
 */
#include "esocial_sim/event_downloads.h"

#include "esocial_sim/answer_documents.h"
#include "esocial_sim/event_facts.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

bool downloadsRefusedOn(Clock::time_point now, bool earlyMonthRule) {
    // The day is taken in Brasília time: the 7th still counts as early and the 8th does not.
    return earlyMonthRule && brasiliaTime(now).day <= 7;
}

std::string downloadRequestAnswer(Operation download, const xmlNode* payload, StateStore& store) {
    const xmlNode* request = childElement(payload, "download");
    const std::string employer = employerRoot(textAt(request, {"ideEmpregador", "tpInsc"}),
                                              textAt(request, {"ideEmpregador", "nrInsc"}));
    const bool byId = download == Operation::DownloadById;
    const xmlNode* asked =
        childElement(request, byId ? "solicDownloadEvtsPorId" : "solicDownloadEventosPorNrRecibo");

    std::vector<DownloadedFile> files;
    for (const xmlNode* key : childElements(asked, byId ? "id" : "nrRec")) {
        // Entries that were not found count towards the limit as well. With 60 keys the first 50
        // are answered and the last 10 get no entry.
        if (files.size() == maxDownloadsPerAnswer) break;
        const std::string value = textAt(key, {});
        auto event =
            byId ? store.findById(std::nullopt, value) : store.findByReceipt(std::nullopt, value);
        // An event of another employer is answered exactly like one that does not exist.
        if (!event || event->employerRoot != employer) {
            files.push_back({{404, "Evento não encontrado: " + value + ".", {}}, {}, {}, {}, {}});
            continue;
        }
        // The document and the receipt document are moved out of the local event, which is not
        // used again after this.
        files.push_back({{201, "Sucesso.", {}},
                         event->id,
                         std::move(event->document),
                         event->receipt,
                         std::move(event->receiptDocument)});
    }
    // The request as a whole succeeds with 201 even if every file in it is a 404.
    return downloadAnswer({201, "Solicitação processada com sucesso.", {}}, files);
}

std::string earlyMonthRefusal() {
    return downloadRefusal({501,
                            "Solicitação incorreta - O download de eventos não é permitido nos "
                            "7 primeiros dias do mês.",
                            {}});
}

}  // namespace esocial_sim
