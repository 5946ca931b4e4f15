#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "esocial/security/certificate.h"
#include "esocial/xml/xml_handles.h"

namespace esocial {

// The outcome of checking a signed document; problem says why it is not valid.
struct SignatureCheck {
    bool valid = false;
    std::string problem;

    explicit operator bool() const { return valid; }
};

// Checks the enveloped signature of an eSocial document (the XML-DSig Signature element child
// of eSocial) with the certificate its KeyInfo carries. Only references to the whole
// document (URI="") are accepted, so a valid signature always covers every event value, and
// nothing outside the document is ever fetched.
class SignatureVerifier {
  public:
    // Any certificate will do: only the signature itself is checked.
    SignatureVerifier();
    // The certificate must also chain to one of these authorities and be within its validity.
    explicit SignatureVerifier(const std::vector<Certificate>& trustedAuthorities);

    // A document with a DTD is refused as parseXml refuses it.
    SignatureCheck verify(std::string_view document) const;
    // Throws EeSocialException with the problem when the signature does not hold.
    void require(std::string_view document) const;

  private:
    XmlSecKeysMngrPtr keysManager_;
    bool checksChain_;
};

}  // namespace esocial
