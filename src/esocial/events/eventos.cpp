/*
 * Keeps the events of a component in four groups of collections and takes them through generation,
 * signing, validation and saving. Each of these steps walks groups, collections and events in the
 * same fixed order. Signing starts from TextoXML and validation from TextoAssinado, so the steps
 * depend on their sequence. Loading runs the other way: a text is split into documents, and each
 * recognised one becomes an event in the collection of its kind.
 */
#include "esocial/events/eventos.h"

#include <algorithm>
#include <stdexcept>

#include "esocial/events/document_text.h"
#include "esocial/esocial_component.h"
#include "esocial/events/event_files.h"
#include "esocial/events/text_encoding.h"

namespace esocial {

bool TeSocialCollectionBase::remove(const TeSocialEvento& event) {
    // Matches by address, not by content. Erasing destroys the event, so the caller's reference is
    // dangling after a true result.
    const auto found = std::find_if(events_.begin(), events_.end(),
                                    [&](const auto& held) { return held.get() == &event; });
    if (found == events_.end()) return false;
    events_.erase(found);
    return true;
}

std::size_t TEventGroup::Count() {
    std::size_t count = 0;
    for (auto* collection : collections()) count += collection->Count();
    return count;
}

void TEventGroup::Clear() {
    for (auto* collection : collections()) collection->Clear();
}

// The groups take the parameter because owner_ is declared after them and is not yet bound while
// they are built.
TEventos::TEventos(TeSocialComponent& owner)
    : Iniciais(owner), Tabelas(owner), NaoPeriodicos(owner), Periodicos(owner), owner_(owner) {}

std::vector<TEventGroup*> TEventos::groups() {
    return {&Iniciais, &Tabelas, &NaoPeriodicos, &Periodicos};
}

// The pointers do not own the events. They survive later additions, since the collections hold
// events through unique_ptr, but not a removal or Clear.
std::vector<TeSocialEvento*> TEventos::events() {
    std::vector<TeSocialEvento*> all;
    for (auto* group : groups()) {
        for (auto* collection : group->collections()) {
            for (std::size_t i = 0; i < collection->Count(); ++i) {
                all.push_back(&collection->event(i));
            }
        }
    }
    return all;
}

// A kind without a collection, such as teNaoIdentificado, throws, so callers must filter it out
// first.
TeSocialCollectionBase& TEventos::collectionOf(TTipoEvento kind) {
    for (auto* group : groups()) {
        for (auto* collection : group->collections()) {
            if (collection->kind() == kind) return *collection;
        }
    }
    throw std::out_of_range("no collection for the kind");
}

void TEventos::remove(const TeSocialEvento& event) {
    for (auto* group : groups()) {
        for (auto* collection : group->collections()) {
            if (collection->remove(event)) return;
        }
    }
}

std::size_t TEventos::Count() {
    std::size_t count = 0;
    for (auto* group : groups()) count += group->Count();
    return count;
}

void TEventos::Clear() {
    for (auto* group : groups()) group->Clear();
    Gerados.clear();
}

void TEventos::GenerateAll() {
    for (auto* event : events()) event->GenerateXml();
}

void TEventos::SignAll() {
    for (auto* event : events()) {
        // Signs TextoXML as it stands, so content changed since the last GenerateXml is not in the
        // signed document.
        event->SetDocument(event->Sign(event->TextoXML, event->info().rootElement));
    }
}

void TEventos::ValidateAll() {
    for (auto* event : events()) event->Validate(event->kind());
}

// Each pass covers all events before the next begins: if signing fails at the third event, all are
// generated and two are signed.
void TEventos::PrepareAll() {
    GenerateAll();
    SignAll();
    ValidateAll();
}

void TEventos::SaveAll() {
    Gerados.clear();
    // Read once, so a save running past midnight keeps to one date.
    const Date today = localNow().date;
    for (auto* group : groups()) {
        const std::string folder = owner_.EventFilesFolder(today);
        for (auto* collection : group->collections()) {
            for (std::size_t i = 0; i < collection->Count(); ++i) {
                TeSocialEvento& event = collection->event(i);
                const std::string name =
                    folder + eventFileName(event.Id, eventCode(collection->kind()), i);
                writeDocumentFile(name + ".xml", event.TextoXML);
                // Recorded only after the write succeeds, so after a failure the list holds just
                // the files completed before it.
                Gerados.push_back({collection->kind(), name, event.TextoXML, idName(event.Id)});
            }
        }
    }
}

bool TEventos::LoadFromText(const std::string& text) {
    const TVersaoeSocial version = owner_.Configuracoes.Geral.VersaoDF;
    for (const std::string& document : splitEventDocuments(text)) {
        const TTipoEvento kind = recognizeDocument(document, version);
        if (kind == TTipoEvento::teNaoIdentificado) continue;
        TeSocialCollectionBase& collection = collectionOf(kind);
        // The event joins the collection before its document is accepted, hence the removal below
        // on failure. Events from earlier documents of the same text stay.
        TeSocialEvento& event = collection.addEvent();
        try {
            event.SetDocument(document);
        } catch (...) {
            collection.removeLast();  // a refused document leaves no event to be sent
            throw;
        }
        // The result is not used: an event whose content cannot be read stays, with its document.
        event.ReadDocument();
        // Saves the whole container, so files of events loaded earlier are written again and
        // Gerados is rebuilt to list them all.
        if (owner_.Configuracoes.Arquivos.Salvar) SaveAll();
    }
    return Count() > 0;
}

bool TEventos::LoadFromFile(const std::string& fileName) {
    return LoadFromText(readDocumentFile(fileName));
}

}  // namespace esocial
