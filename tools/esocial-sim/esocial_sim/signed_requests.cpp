/*
 * Tests a signed request step by step and returns the status of the first check that fails, or 201
 * when none does.
 */
#include "esocial_sim/signed_requests.h"

#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

Status checkSignedRequest(const xmlNode* payload, std::string_view expectedNamespace,
                          const std::filesystem::path& schemaFile,
                          esocial::SchemaValidator& validator,
                          const esocial::SignatureVerifier& verifier) {
    if (payload == nullptr) {
        return {501, "Solicitação incorreta - Erro preenchimento.", {}};
    }
    // Comes before the schema check, so a document of another version gets 503 and not schema
    // errors under 502.
    if (namespaceUri(payload) != expectedNamespace) {
        return {503, "Solicitação incorreta - Versão do schema não permitida.", {}};
    }
    // The schema and the signature are both checked on this one text, taken out of the SOAP
    // envelope.
    const std::string document = standaloneDocument(payload);
    if (const auto result = validator.validate(document, schemaFile); !result) {
        return {502, "Solicitação incorreta - Schema inválido. " + result.errors, {}};
    }
    if (const auto signature = verifier.verify(document); !signature) {
        return {504, "Solicitação incorreta - Erro na assinatura. " + signature.problem, {}};
    }
    return {201, "Solicitação processada com sucesso.", {}};
}

}  // namespace esocial_sim
