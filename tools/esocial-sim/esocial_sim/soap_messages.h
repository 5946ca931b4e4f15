#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>

#include "esocial/xml/xml_handles.h"
#include "esocial_sim/operations.h"

namespace esocial_sim {

// A SOAP 1.1 request to one operation.
struct SoapRequest {
    esocial::XmlDocPtr envelope;
    // The eSocial document inside the operation's wrappers; null when the request holds none.
    const xmlNode* payload = nullptr;
};

// The request when the text is a SOAP 1.1 envelope whose body holds the operation's element
// (prefixes and namespaces of the wrappers vary between clients and are not checked); an empty
// envelope pointer otherwise.
SoapRequest readSoapRequest(std::string_view text, const OperationInfo& operation);

// The answer envelope: ...Response in the service namespace, ...Result without prefix holding
// the answer document. Without the result element when withResult is false, as a faulty
// service sometimes answers.
std::string soapAnswer(const OperationInfo& operation, std::string_view document,
                       bool withResult = true);

// The fault of a WCF endpoint called with an action it does not know.
std::string contractMismatchFault(std::string_view action);

// The fault of a WCF service that failed inside, with its ExceptionDetail.
std::string internalServiceFault(std::string_view message);

// The fault of a WCF endpoint that could not read the message.
std::string badMessageFault(std::string_view message);

}  // namespace esocial_sim
