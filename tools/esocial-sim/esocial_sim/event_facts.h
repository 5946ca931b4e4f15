#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>

#include "esocial/model/event_kinds.h"
#include "esocial/model/versions.h"

namespace esocial_sim {

// What the service reads from an event document to check it, number it and find it again.
struct EventFacts {
    std::string id;                                  // of the event element
    std::string rootElement;                         // "evtRemun"
    std::optional<esocial::TVersaoeSocial> version;  // from the namespace; empty when unknown
    esocial::TTipoEvento kind = esocial::TTipoEvento::teNaoIdentificado;
    int environment = 2;  // tpAmb
    std::string employerType;
    std::string employerNumber;
    std::string employerRoot;
    std::string workerCpf;
    std::string period;  // perApur
    std::string indApuracao;
    std::string correctedReceipt;  // nrRecibo of a rectification (indRetif 2)
    std::string excludedKind;      // S-3000: tpEvento
    std::string excludedReceipt;   // S-3000: nrRecEvt
    std::string tableKey;
    // What makes the event one of its kind for the rules across events: "cpf;perApur;
    // indApuracao" for periodic events (no CPF for the employer's own), the bond's matricula for
    // the events of a bond, the table key for table events.
    std::string businessKey;

    bool isKnownEvent() const { return kind != esocial::TTipoEvento::teNaoIdentificado; }
    std::string_view kindCode() const;
};

// The employer's root: the first 8 digits of a CNPJ, else the whole number.
std::string employerRoot(std::string_view inscriptionType, std::string_view number);

// The facts of an event document; root is its eSocial element.
EventFacts readEventFacts(const xmlNode* root);

// The batch group of an event kind: 1 tables and initial events, 2 non-periodic, 3 periodic.
int batchGroupOf(esocial::TTipoEvento kind);

}  // namespace esocial_sim
