#include "builders/built_documents.h"

#include <exception>

namespace builders {

std::vector<BuiltDocument> prepareEachEvent(esocial::TEventos& eventos) {
    std::vector<BuiltDocument> documents;
    for (esocial::TeSocialEvento* event : eventos.events()) {
        BuiltDocument& document = documents.emplace_back();
        document.kind = event->kind();
        try {
            event->GenerateXml();
            event->SetDocument(event->Sign(event->TextoXML, event->info().rootElement));
            document.signedDocument = event->TextoXML;
            event->Validate(event->kind());
            document.valid = true;
        } catch (const std::exception& error) {
            document.message = error.what();
        }
        document.id = event->Id;
    }
    return documents;
}

}  // namespace builders
