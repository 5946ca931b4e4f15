/*
 * Judges one event of a batch and returns a Status, where code 201 means pass and any other code
 * is the refusal sent back with its occurrences. checkEvent looks at the event alone, going from
 * cheap comparisons of the facts to schema validation and then the signature, and it stops at the
 * first failure. checkHistory compares the event with the stored ones and hands over to the
 * business rules. It has to run after checkEvent has passed and after duplicates have been sorted
 * out, because it treats an Id that is already stored as a conflict. Nothing here writes to the
 * store.
 */
#include "esocial_sim/event_checks.h"

#include "esocial/esocial_exception.h"
#include "esocial_sim/event_rules.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// The shared pass result. Callers test only for code 201, so a check that passes must return
// exactly that code.
const Status accepted{201, "Sucesso.", {}};

// Builds a refusal with a single occurrence: code and description speak for the event, the other
// arguments for the occurrence. Schema failures are built separately because they can carry
// several occurrences.
Status refused(int code, std::string description, int occurrenceCode, std::string text,
               std::string location = {}) {
    return {code, std::move(description), {{occurrenceCode, std::move(text), std::move(location)}}};
}

// The certificate of the signature's KeyInfo, if it can be read.
std::optional<esocial::Certificate> signerCertificate(std::string_view document) {
    // The certificate node points into this tree, so parsed has to live until its text has been
    // read.
    esocial::XmlDocPtr parsed = parseDocument(document);
    if (!parsed) return std::nullopt;
    const xmlNode* certificate =
        descendantElement(xmlDocGetRootElement(parsed.get()), "X509Certificate");
    if (certificate == nullptr) return std::nullopt;
    try {
        return esocial::Certificate::fromPem(textAt(certificate, {}));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reduces a 14-digit number to its first 8, so 12345678000195 becomes 12345678. employerRoot
// shortens a CNPJ the same way, which lets a certificate of one branch match an employer given by
// its root.
std::string rootOfCertificate(const esocial::Certificate& certificate) {
    const std::string number = certificate.cnpj();
    return number.size() == 14 ? number.substr(0, 8) : number;
}

}  // namespace

// Builds the path as version folder, then schema base name, a hyphen, the version tag and ".xsd".
// The base name is asked for per version, so one kind may have different file names under
// different layouts.
std::filesystem::path eventSchemaFile(const std::filesystem::path& schemaRoot,
                                      esocial::TTipoEvento kind, esocial::TVersaoeSocial version) {
    const std::string file = std::string(esocial::eventInfo(kind).schemaBaseFor(version)) + "-" +
                             std::string(esocial::versionTag(version)) + ".xsd";
    return schemaRoot / std::string(esocial::versionName(version)) / file;
}

// Only chained_ gets the authorities; signatureOnly_ is default-built, which lets checkSignature
// tell a broken signature from a bad chain. The validator and the store are kept by reference and
// must outlive the checker.
EventChecker::EventChecker(std::filesystem::path schemaRoot, esocial::SchemaValidator& validator,
                           const std::vector<esocial::Certificate>& authorities, StateStore& store)
    : schemaRoot_(std::move(schemaRoot)),
      validator_(validator),
      chained_(authorities),
      store_(store) {}

Status EventChecker::checkEvent(const EventFacts& facts, std::string_view document,
                                const EventPlace& place) {
    // An empty Id is refused even when the batch item's Id is empty too, since equality alone
    // would let that pair through.
    if (facts.id.empty() || facts.id != place.itemId) {
        return refused(401, "Conteúdo do evento inválido.", 141,
                       "O Id do evento difere do Id informado no lote.", "evento/@Id");
    }
    // The version comes before the kind because the kind is looked up under a version: without
    // one, every event would be reported as unrecognised. checkSchema later dereferences version
    // and relies on this test.
    if (!facts.version) {
        return refused(403, "Leiaute do evento inválido.", 103,
                       "A versão do leiaute do evento não é aceita.", "eSocial/@xmlns");
    }
    if (!facts.isKnownEvent()) {
        return refused(401, "Conteúdo do evento inválido.", 102,
                       "Evento não reconhecido: " + facts.rootElement + ".");
    }
    if (Status schema = checkSchema(facts, document); schema.code != 201) return schema;
    if (Status signature = checkSignature(document, place); signature.code != 201) {
        return signature;
    }
    // For example, an S-1200 is periodic and so belongs to group 3; sent in a batch of group 1 it
    // gets 406, even though its schema and signature are in order.
    if (batchGroupOf(facts.kind) != place.group) {
        return refused(406, "Evento fora do grupo do lote.", 150,
                       "O evento " + std::string(esocial::eventInfo(facts.kind).code) +
                           " não pertence ao grupo " + std::to_string(place.group) +
                           " informado no lote.");
    }
    return accepted;
}

Status EventChecker::checkHistory(const EventFacts& facts, const xmlNode* eventRoot) {
    // The identifier goes first, so an event whose Id is taken gets occurrence 143 whatever the
    // business rules would say about it.
    if (Status identifier = checkIdentifierFree(facts); identifier.code != 201) return identifier;
    return applyBusinessRules(facts, eventRoot, store_);
}

Status EventChecker::checkSchema(const EventFacts& facts, std::string_view document) {
    try {
        const esocial::ValidationResult result =
            validator_.validate(document, eventSchemaFile(schemaRoot_, facts.kind, *facts.version));
        return result.valid
                   ? accepted
                   : Status{402, "Schema Inválido.", reportOccurrences(142, result.errors)};
    } catch (const esocial::EeSocialException& missingSchema) {
        // An EeSocialException raised in the try block is answered as a layout problem (403), with
        // its own text as the occurrence. A document that was validated and failed gets 402
        // instead.
        return refused(403, "Leiaute do evento inválido.", 103, missingSchema.what());
    }
}

Status EventChecker::checkSignature(std::string_view document, const EventPlace& place) {
    // The order of the two verifications decides the answer: a signature that does not verify
    // gives 405, and only one that does can go on to give 404 for its chain.
    if (const esocial::SignatureCheck signature = signatureOnly_.verify(document); !signature) {
        return refused(405, "Erro na assinatura do evento.", 149, signature.problem, "Signature");
    }
    if (const esocial::SignatureCheck chain = chained_.verify(document); !chain) {
        return refused(404, "Erro no certificado da assinatura.", 148,
                       "Cadeia de certificação do certificado digital inválida ou certificado "
                       "expirado. " +
                           chain.problem,
                       "Signature/KeyInfo");
    }
    const auto signer = signerCertificate(document);
    const std::string signerRoot = signer ? rootOfCertificate(*signer) : std::string{};
    // The qualified name is needed because the local constant has the same name as the function
    // and hides it inside its own initialiser.
    const std::string employerRoot =
        esocial_sim::employerRoot(place.employer.type, place.employer.number);
    const std::string transmitterRoot =
        esocial_sim::employerRoot(place.transmitter.type, place.transmitter.number);
    if (!signerRoot.empty() && signerRoot != employerRoot && signerRoot != transmitterRoot) {
        return refused(411, "Assinante inválido.", 160,
                       "O certificado que assinou o evento não pertence ao empregador nem ao "
                       "transmissor.",
                       "Signature/KeyInfo");
    }
    return accepted;
}

// An identifier names one content for good in its environment: the same Id with other content
// is refused, never given a receipt of its own.
Status EventChecker::checkIdentifierFree(const EventFacts& facts) {
    // The content is not compared here: any hit in the same environment is refused. A resend of
    // the identical event must therefore be recognised before checkHistory is called, or it would
    // be refused as a conflict.
    if (const auto taken = store_.findById(facts.environment, facts.id)) {
        return refused(401, "Conteúdo do evento inválido.", 143,
                       "Já existe evento recebido com o identificador " + facts.id +
                           " e conteúdo diferente (recibo " + taken->receipt + ").",
                       "evento/@Id");
    }
    return accepted;
}

}  // namespace esocial_sim
