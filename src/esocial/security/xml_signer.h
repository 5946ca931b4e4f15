#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "esocial/security/certificate.h"
#include "esocial/xml/xml_handles.h"

namespace esocial {

// Signs eSocial documents with the employer's certificate: an enveloped XML-DSig Signature
// appended as the last child of the eSocial element, with Canonical XML 1.0 (without
// comments), RSA-SHA256, one Reference to the whole document (URI="") with the
// enveloped-signature and C14N transforms, a SHA-256 digest, and the certificate in
// KeyInfo/X509Data. The key is prepared once per signer, so keep one signer per certificate.
// A signer is not meant to be shared between threads.
class XmlSigner {
  public:
    explicit XmlSigner(std::shared_ptr<const SigningCertificate> certificate);

    // The signed document, in UTF-8. It starts with <?xml version="1.0" encoding="UTF-8"?>
    // when the input had a declaration, and carries no other. Throws EeSocialException when
    // the text is not well formed, its document element is not eSocial, or signing fails.
    std::string sign(std::string_view document) const;

    const SigningCertificate& certificate() const { return *certificate_; }

  private:
    std::shared_ptr<const SigningCertificate> certificate_;
    XmlSecKeyPtr key_;
};

}  // namespace esocial
