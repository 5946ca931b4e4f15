#pragma once

#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

#include "esocial/xml/xml_handles.h"

namespace esocial {

// Initialises libxml2 and xmlsec (OpenSSL backend) once per process, from any thread; they are
// shut down when the process ends. Every user of signing, verification or validation calls it
// first.
void ensureXmlRuntime();

// The errors libxml2 and xmlsec report during one operation, one line per error.
class XmlErrorLog {
  public:
    void add(const xmlError& error);
    void add(std::string_view line);
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

    // Matches libxml2's structured error callback; context is the XmlErrorLog.
    static void collect(void* context, xmlErrorPtr error);

  private:
    std::string text_;
};

// Routes the libxml2 and xmlsec errors of the current thread into a log while it lives, so
// that nothing is printed on the console and callers can report what went wrong.
class ScopedXmlErrorCapture {
  public:
    explicit ScopedXmlErrorCapture(XmlErrorLog& log);
    ~ScopedXmlErrorCapture();
    ScopedXmlErrorCapture(const ScopedXmlErrorCapture&) = delete;
    ScopedXmlErrorCapture& operator=(const ScopedXmlErrorCapture&) = delete;

  private:
    xmlStructuredErrorFunc previousHandler_;
    void* previousContext_;
    XmlErrorLog* previousLog_;
};

// Parses a document without ever loading a DTD, expanding external entities or using the
// network. Returns null when the text is not well formed; the reasons are in the log. A document
// that declares a DTD (a DOCTYPE) is refused with EeSocialException: eSocial documents and
// answers have none, and one kept would travel on into the signed text.
XmlDocPtr parseXml(std::string_view text, XmlErrorLog& errors);

// The message of that refusal.
inline constexpr std::string_view dtdRefusedMessage =
    "O documento traz uma declaração DOCTYPE (DTD), que documentos e retornos do eSocial não "
    "admitem.";

}  // namespace esocial
