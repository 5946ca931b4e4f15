/*
 * Reads the SOAP envelopes of requests and writes those of answers and faults. A request is parsed
 * once, its wrappers are checked, and the eSocial element is handed on as a pointer into the
 * parsed tree. Answers and faults are put together with XmlBuilder; the three public fault
 * functions differ in code, text and detail and share one envelope function.
 */
#include "esocial_sim/soap_messages.h"

#include "esocial_sim/xml_builder.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

constexpr std::string_view soapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// The fault code is a prefixed name inside text, so the prefix "a" is declared on the faultcode
// element itself; a code passed here has to start with "a:". Code and reason are escaped here, so
// callers pass plain text.
std::string faultEnvelope(std::string_view faultCodeNamespace, std::string_view faultCode,
                          std::string_view reason, std::string_view detail = {}) {
    XmlBuilder xml;
    xml.open("s:Envelope", {{"xmlns:s", soapEnvelopeNamespace}})
        .open("s:Body")
        .open("s:Fault")
        .open("faultcode", {{"xmlns:a", faultCodeNamespace}})
        .raw(escapeXml(faultCode))
        .close()
        .open("faultstring", {{"xml:lang", "pt-BR"}})
        .raw(escapeXml(reason))
        .close();
    // The detail goes in unescaped, so it must already be well-formed XML. When it is empty the
    // element is left out, as for the contract mismatch and the unreadable message.
    if (!detail.empty()) xml.open("detail").raw(detail).close();
    return xml.close().close().close().take();
}

}  // namespace

SoapRequest readSoapRequest(std::string_view text, const OperationInfo& operation) {
    SoapRequest request{parseDocument(text), nullptr};
    if (!request.envelope) return request;
    const xmlNode* envelope = xmlDocGetRootElement(request.envelope.get());
    const xmlNode* body = childElement(envelope, "Body");
    const xmlNode* wrapper = firstChildElement(body);
    if (envelope == nullptr || localName(envelope) != "Envelope" ||
        namespaceUri(envelope) != soapEnvelopeNamespace || wrapper == nullptr ||
        localName(wrapper) != operation.name) {
        // Dropping the tree is how the caller learns of a wrong envelope or operation; the payload
        // is still null here.
        request.envelope.reset();
        return request;
    }
    // Points into the tree that request.envelope owns, so it is valid only while that document
    // lives. A request with the right wrapper but no eSocial element keeps its envelope and gets a
    // null payload, which checkSignedRequest answers with 501.
    request.payload = descendantElement(wrapper, "eSocial");
    return request;
}

std::string soapAnswer(const OperationInfo& operation, std::string_view document,
                       bool withResult) {
    const std::string name(operation.name);
    XmlBuilder xml;
    xml.open("s:Envelope", {{"xmlns:s", soapEnvelopeNamespace}})
        .open("s:Body")
        .open(name + "Response", {{"xmlns", operation.serviceNamespace}});
    // The document becomes child elements and not escaped text, so it must not bring an XML
    // declaration, which is allowed only at the start of a document.
    if (withResult) xml.open(name + "Result").raw(document).close();
    return xml.close().close().close().take();
}

std::string contractMismatchFault(std::string_view action) {
    return faultEnvelope(
        "http://schemas.microsoft.com/ws/2005/05/addressing/none", "a:ActionNotSupported",
        "The message with Action '" + std::string(action) +
            "' cannot be processed at the receiver, due to a ContractFilter mismatch at the "
            "EndpointDispatcher. This may be because of either a contract mismatch (mismatched "
            "Actions between sender and receiver) or a binding/security mismatch between the "
            "sender and the receiver.  Check that sender and receiver have the same contract "
            "and the same binding (including security requirements, e.g. Message, Transport, "
            "None).");
}

std::string internalServiceFault(std::string_view message) {
    XmlBuilder detail;
    detail
        .open("ExceptionDetail",
              {{"xmlns", "http://schemas.datacontract.org/2004/07/System.ServiceModel"},
               {"xmlns:i", "http://www.w3.org/2001/XMLSchema-instance"}})
        .open("HelpLink", {{"i:nil", "true"}})
        .close()
        .open("InnerException", {{"i:nil", "true"}})
        .close()
        .leaf("Message", message)
        .leaf("StackTrace", "   at Servicos.Empregador.Processar()")
        .leaf("Type", "System.Exception")
        .close();
    // The message appears twice: as the fault string and inside ExceptionDetail, which is passed
    // as finished XML.
    return faultEnvelope(
        "http://schemas.microsoft.com/net/2005/12/windowscommunicationfoundation/dispatcher",
        "a:InternalServiceFault", message, detail.take());
}

std::string badMessageFault(std::string_view message) {
    return faultEnvelope(
        "http://schemas.microsoft.com/net/2005/12/windowscommunicationfoundation/dispatcher",
        "a:DeserializationFailed", message);
}

}  // namespace esocial_sim
