#pragma once

#include <libxml/tree.h>

#include <filesystem>
#include <string_view>

#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial_sim/answer_documents.h"

namespace esocial_sim {

// The checks of a request document (batch consultations): the document is there, in the
// expected namespace and valid against its schema. 201 when it may be answered; otherwise 501
// (missing), 503 (other version) or 502 (schema).
Status checkRequest(const xmlNode* payload, std::string_view expectedNamespace,
                    const std::filesystem::path& schemaFile, esocial::SchemaValidator& validator);

// The checks of the signed requests (identifier queries and downloads): those of checkRequest,
// then the signature: 504 when it does not hold.
Status checkSignedRequest(const xmlNode* payload, std::string_view expectedNamespace,
                          const std::filesystem::path& schemaFile,
                          esocial::SchemaValidator& validator,
                          const esocial::SignatureVerifier& verifier);

}  // namespace esocial_sim
