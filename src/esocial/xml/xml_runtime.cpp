/*
 * Starts libxml2 and xmlsec once for the process and parses XML text with the errors of both
 * gathered in a log. While a ScopedXmlErrorCapture lives, libxml2 reports to its log through the
 * structured handler and xmlsec through a thread-local pointer; the previous targets return when
 * it ends, so captures can nest.
 */
#include "esocial/xml/xml_runtime.h"

#include <libxml/xmlIO.h>
#include <xmlsec/base64.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <limits>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// The log xmlsec errors of this thread go to; xmlsec has one process-wide callback only.
thread_local XmlErrorLog* activeLog = nullptr;

// The table has no length to ask for; a null message marks its end. A code not found there is
// shown as its number.
std::string xmlSecReasonText(int reason) {
    for (xmlSecSize position = 0; xmlSecErrorsGetMsg(position) != nullptr; ++position) {
        if (xmlSecErrorsGetCode(position) == reason) return xmlSecErrorsGetMsg(position);
    }
    return "erro " + std::to_string(reason);
}

void collectXmlSecError(const char* /*file*/, int /*line*/, const char* func,
                        const char* errorObject, const char* errorSubject, int reason,
                        const char* msg) {
    // With no capture alive on this thread the error is dropped, not printed.
    if (activeLog == nullptr) return;
    std::string line = std::string(func ? func : "xmlsec") + ": " + xmlSecReasonText(reason);
    if (errorObject) line += std::string(" [") + errorObject + "]";
    if (errorSubject) line += std::string(" [") + errorSubject + "]";
    if (msg && *msg) line += std::string(" ") + msg;
    activeLog->add(line);
}

class XmlRuntime {
  public:
    XmlRuntime() {
        xmlInitParser();
        // Schema imports and includes resolve from the local schema folder; a reference to
        // the network is refused instead of silently fetched.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        // xmlSecCheckVersion gives 1 for a match and 0 for a mismatch, so testing for a negative
        // result alone would let a wrong library through.
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0 ||
            xmlSecOpenSSLInit() < 0) {
            throw EeSocialException(
                "Falha ao inicializar a biblioteca de assinatura XML (xmlsec).");
        }
        xmlSecErrorsSetCallback(collectXmlSecError);
        // eSocial documents carry nothing between elements and their Base64 on one line;
        // xmlsec knows no "no line breaks", only lines too long to ever be broken.
        xmlSecSetDefaultLineFeed(BAD_CAST "");
        xmlSecBase64SetDefaultLineSize(std::numeric_limits<int>::max());
    }
    ~XmlRuntime() {
        // The shutdown runs in reverse order of the start: xmlsec rests on libxml2, so the parser
        // goes last.
        xmlSecOpenSSLShutdown();
        xmlSecOpenSSLAppShutdown();
        xmlSecShutdown();
        xmlCleanupParser();
    }
    XmlRuntime(const XmlRuntime&) = delete;
    XmlRuntime& operator=(const XmlRuntime&) = delete;
};

// libxml2 ends its messages with a line break, which would leave blank lines in a log that adds
// its own separators.
std::string trimmedMessage(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

// The language lets one thread build a local static while others wait. If the constructor throws,
// the next call tries again.
void ensureXmlRuntime() { static XmlRuntime runtime; }

void XmlErrorLog::add(const xmlError& error) {
    add("Linha " + std::to_string(error.line) + ": " + trimmedMessage(error.message));
}

void XmlErrorLog::add(std::string_view line) {
    if (!text_.empty()) text_ += '\n';
    text_ += line;
}

void XmlErrorLog::collect(void* context, xmlErrorPtr error) {
    if (context != nullptr && error != nullptr) static_cast<XmlErrorLog*>(context)->add(*error);
}

// The old targets are read before the body replaces them. Only the log's address is kept, so the
// log must outlive the capture.
ScopedXmlErrorCapture::ScopedXmlErrorCapture(XmlErrorLog& log)
    : previousHandler_(xmlStructuredError),
      previousContext_(xmlStructuredErrorContext),
      previousLog_(activeLog) {
    xmlSetStructuredErrorFunc(&log, XmlErrorLog::collect);
    activeLog = &log;
}

ScopedXmlErrorCapture::~ScopedXmlErrorCapture() {
    // Captures must end on their own thread and in reverse order, or a finished one's log would be
    // put back.
    xmlSetStructuredErrorFunc(previousContext_, previousHandler_);
    activeLog = previousLog_;
}

XmlDocPtr parseXml(std::string_view text, XmlErrorLog& errors) {
    ensureXmlRuntime();
    // xmlReadMemory takes its length as an int, so a larger size would be cut by the cast.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        errors.add("Documento grande demais.");
        return nullptr;
    }
    ScopedXmlErrorCapture capture(errors);
    XmlDocPtr document(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                     XML_PARSE_NONET));
    // The throw still frees the tree and restores the error targets, since both are held by local
    // objects.
    if (document && (document->intSubset != nullptr || document->extSubset != nullptr)) {
        throw EeSocialException(std::string(dtdRefusedMessage));
    }
    return document;
}

}  // namespace esocial
