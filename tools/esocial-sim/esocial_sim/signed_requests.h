#pragma once

#include <libxml/tree.h>

#include <filesystem>
#include <string_view>

#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial_sim/answer_documents.h"

namespace esocial_sim {

// The checks of the signed requests (identifier queries and downloads): the document is there,
// in the expected namespace, valid against its schema and signed. 201 when it may be answered;
// otherwise 501 (missing), 503 (other version), 502 (schema) or 504 (signature).
Status checkSignedRequest(const xmlNode* payload, std::string_view expectedNamespace,
                          const std::filesystem::path& schemaFile,
                          esocial::SchemaValidator& validator,
                          const esocial::SignatureVerifier& verifier);

}  // namespace esocial_sim
