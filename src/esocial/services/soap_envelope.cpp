/*
 * Puts the SOAP envelope and two wrapper elements around a request by plain concatenation.
 */
#include "esocial/services/soap_envelope.h"

namespace esocial {

namespace {

constexpr std::string_view soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

}  // namespace

std::string soapEnvelope(const SoapOperation& operation, std::string_view requestDocument) {
    std::string envelope = "<soap:Envelope  xmlns:soap=\"";
    envelope += soapNamespace;
    envelope += "\"  xmlns:v1=\"" + operation.v1Namespace + "\"><soap:Body>";
    envelope += "<v1:" + operation.outerElement + "><v1:" + operation.innerElement + ">";
    // Inserted unescaped, as child elements, so the request must be well-formed and carry no XML
    // declaration. The operation's action is not part of the envelope.
    envelope += requestDocument;
    envelope += "</v1:" + operation.innerElement + "></v1:" + operation.outerElement + ">";
    envelope += "</soap:Body></soap:Envelope>";
    return envelope;
}

}  // namespace esocial
