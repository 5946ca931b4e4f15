/*
 * Takes events through writing, signing and schema validation, in that order, and sorts failures
 * in two: an eSocial exception from writing or validating becomes a returned message, anything
 * else propagates. The batch function catches the latter per event.
 */
#include "builders/built_documents.h"

#include <exception>
#include <functional>

#include "esocial/esocial_exception.h"

namespace builders {

namespace {

std::optional<std::string> refusalOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const esocial::EeSocialException& refused) {
        return refused.what();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> prepareEvent(esocial::TeSocialEvento& event) {
    if (auto refused = refusalOf([&] { event.GenerateXml(); })) return refused;
    // Signing stays outside refusalOf, so its exceptions reach the caller instead of passing for a
    // refusal of this document.
    event.SetDocument(event.Sign(event.TextoXML, event.info().rootElement));
    return refusalOf([&] { event.Validate(event.kind()); });
}

std::vector<BuiltDocument> prepareEachEvent(esocial::TEventos& eventos) {
    std::vector<BuiltDocument> documents;
    for (esocial::TeSocialEvento* event : eventos.events()) {
        BuiltDocument& document = documents.emplace_back();
        document.kind = event->kind();
        try {
            if (auto refused = prepareEvent(*event)) {
                document.message = *refused;
            } else {
                document.valid = true;
            }
            document.signedDocument = event->TextoAssinado;
        } catch (const std::exception& error) {
            document.message = error.what();
        }
        // Read after the attempt, whether it succeeded or not, so failed events are listed with
        // their id too.
        document.id = event->Id;
    }
    return documents;
}

}  // namespace builders
