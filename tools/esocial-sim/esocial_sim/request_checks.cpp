/*
 * Checks a request document from the cheapest test to the dearest and stops at the first that
 * fails, whose code and text become the answer. The signed form runs the plain checks first and
 * adds the signature.
 */
#include "esocial_sim/request_checks.h"

#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// checkSignedRequest recognises success by this 201, so both must keep the same code.
const Status answerable{201, "Solicitação processada com sucesso.", {}};

}  // namespace

Status checkRequest(const xmlNode* payload, std::string_view expectedNamespace,
                    const std::filesystem::path& schemaFile, esocial::SchemaValidator& validator) {
    if (payload == nullptr) {
        return {501, "Solicitação incorreta - Erro preenchimento.", {}};
    }
    // Tested before the schema, so that another version is answered 503 and not as a list of
    // schema errors under 502.
    if (namespaceUri(payload) != expectedNamespace) {
        return {503, "Solicitação incorreta - Versão do schema não permitida.", {}};
    }
    const std::string document = standaloneDocument(payload);
    if (const auto result = validator.validate(document, schemaFile); !result) {
        return {502, "Solicitação incorreta - Schema inválido. " + result.errors, {}};
    }
    return answerable;
}

Status checkSignedRequest(const xmlNode* payload, std::string_view expectedNamespace,
                          const std::filesystem::path& schemaFile,
                          esocial::SchemaValidator& validator,
                          const esocial::SignatureVerifier& verifier) {
    if (Status request = checkRequest(payload, expectedNamespace, schemaFile, validator);
        request.code != 201) {
        return request;
    }
    // The signature is verified on the payload as a document of its own, the same form that passed
    // the schema.
    if (const auto signature = verifier.verify(standaloneDocument(payload)); !signature) {
        return {504, "Solicitação incorreta - Erro na assinatura. " + signature.problem, {}};
    }
    return answerable;
}

}  // namespace esocial_sim
