#pragma once

#include <string>
#include <string_view>

namespace esocial {

// The root of every eSocial namespace and SOAP action.
inline constexpr std::string_view eSocialNamespaceRoot = "http://www.esocial.gov.br";

// What one web-service operation puts around its request document: the namespace of the
// prefix v1, the two wrapper elements (outer, inner; without the prefix) and the SOAP action.
struct SoapOperation {
    std::string v1Namespace;
    std::string outerElement;
    std::string innerElement;
    std::string action;
};

// The SOAP 1.1 envelope of a request: no declaration, no header, no blanks between elements,
// two blanks before each namespace declaration of the root, as the services have always been
// sent it.
std::string soapEnvelope(const SoapOperation& operation, std::string_view requestDocument);

}  // namespace esocial
