#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/security/certificate.h"
#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial_sim/answer_documents.h"
#include "esocial_sim/event_facts.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

// Where an event stands in its batch.
struct EventPlace {
    std::string itemId;  // the Id attribute of its evento item
    int group = 0;       // the batch's grupo
    Party employer;      // of the batch
    Party transmitter;
};

// The checks of one event of a batch, in the order the service applies them. First the event on
// its own: identification, layout, schema, signature, signer and group; the first that fails
// decides. Only then does the service look for a duplicate (see BatchProcessor), and last it
// checks the event against what it accepted before: an identifier already taken by other
// content, and precedence.
class EventChecker {
  public:
    // schemaRoot holds one folder per layout version; signatures must chain to one of the
    // authorities.
    EventChecker(std::filesystem::path schemaRoot, esocial::SchemaValidator& validator,
                 const std::vector<esocial::Certificate>& authorities, StateStore& store);

    // 201 when the event on its own may be accepted, otherwise the refusal with its occurrences.
    Status checkEvent(const EventFacts& facts, std::string_view document, const EventPlace& place);
    // 201 when an event that is not a duplicate fits what was accepted before: its identifier
    // is free and it follows the business rules (event_rules.h). eventRoot is its eSocial
    // element.
    Status checkHistory(const EventFacts& facts, const xmlNode* eventRoot);

  private:
    Status checkSchema(const EventFacts& facts, std::string_view document);
    Status checkSignature(std::string_view document, const EventPlace& place);
    Status checkIdentifierFree(const EventFacts& facts);

    std::filesystem::path schemaRoot_;
    esocial::SchemaValidator& validator_;
    esocial::SignatureVerifier signatureOnly_;
    esocial::SignatureVerifier chained_;
    StateStore& store_;
};

// The schema file of an event kind under a layout version, in a package of version folders.
std::filesystem::path eventSchemaFile(const std::filesystem::path& schemaRoot,
                                      esocial::TTipoEvento kind, esocial::TVersaoeSocial version);

}  // namespace esocial_sim
