#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/model/common_groups.h"
#include "esocial/model/configuracoes.h"

namespace esocial {

class TEventos;

// One event document of a batch.
struct TItemLoteEventos {
    std::string XML;
};

// The batch of events of the send call (envioLoteEventos): its items in container order, the
// employer and transmitter identification and the assembled text. No limit on the number of
// events is applied here: keeping a batch within what the service accepts is the caller's duty.
class TLoteEventos {
public:
    std::vector<TItemLoteEventos> Items;
    TIdeEmpregador IdeEmpregador;
    bool NrInscCompleto = false;  // the employer is identified by its whole number
    TInscricao IdeTransmissor;

    void Clear();

    // The event documents of the container, every collection in container order.
    void LoadFromContainer(TEventos& eventos);

    // The employer and transmitter identification from the settings.
    void Identify(const TGeralConfeSocial& geral);

    // Assembles the batch text of a group (1 tables and initial events, 2 non-periodic, 3
    // periodic): UTF-8 with no declaration, no blanks between its own tags, the event documents
    // embedded byte for byte.
    const std::string& GerarXML(int grupo);
    const std::string& XML() const { return xml_; }

private:
    std::string xml_;
};

// The Ids of the evento elements of a batch document, in order; nothing when the text is not a
// well-formed batch (a document cut short, say).
std::optional<std::vector<std::string>> batchDocumentEventIds(std::string_view batchDocument);

// The batch namespace.
std::string loteNamespace();

// The documents an event text contributes to a batch: the text cut after every "</eSocial>",
// each piece without its XML declaration and leading blanks; what follows the last
// "</eSocial>" is dropped.
std::vector<std::string> batchDocuments(std::string_view eventText);

// The Id of a batch's evento element: the value of the document's first Id attribute as it
// stands (the event's own identifier, letters of an alphanumeric CNPJ included); empty when
// the document has none.
std::string batchEventId(std::string_view document);

}  // namespace esocial
