/*
 * Signs an eSocial document with an enveloped RSA-SHA256 XML signature. The constructor turns the
 * certificate and its private key into one xmlsec key, which each call of sign lends to a context
 * of its own. sign parses the text, appends an empty signature template to the root, has xmlsec
 * fill it in and writes the tree out again as UTF-8.
 */
#include "esocial/security/xml_signer.h"

#include <libxml/xmlsave.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"

namespace esocial {

namespace {

using XmlSaveCtxtPtr = CHandle<xmlSaveCtxt, xmlSaveClose>;

constexpr std::string_view utf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

[[noreturn]] void signingFailed(const XmlErrorLog& errors) {
    throw EeSocialException("Falha ao assinar o documento XML: " + errors.text());
}

// xmlsec key data take ownership of what they are given; OpenSSL objects are reference counted,
// so each gets its own reference.
EVP_PKEY* newReference(EVP_PKEY* key) {
    EVP_PKEY_up_ref(key);
    return key;
}

X509* newReference(X509* certificate) {
    X509_up_ref(certificate);
    return certificate;
}

XmlSecKeyPtr signingKey(const SigningCertificate& certificate, XmlErrorLog& errors) {
    ScopedXmlErrorCapture capture(errors);
    XmlSecKeyDataPtr keyValue(xmlSecOpenSSLEvpKeyAdopt(newReference(certificate.privateKey())));
    XmlSecKeyDataPtr x509Data(xmlSecKeyDataCreate(xmlSecOpenSSLKeyDataX509Id));
    XmlSecKeyPtr key(xmlSecKeyCreate());
    // A null result makes the constructor throw with whatever messages the log has gathered.
    if (!keyValue || !x509Data || !key) return nullptr;
    // Only the employer's own certificate goes into KeyInfo, not the chain of its authority.
    X509* own = certificate.certificate().x509();
    // Each adopting call takes over one reference, so the certificate, passed twice, needs two.
    if (xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509Data.get(), newReference(own)) < 0 ||
        xmlSecOpenSSLKeyDataX509AdoptCert(x509Data.get(), newReference(own)) < 0 ||
        xmlSecKeySetValue(key.get(), keyValue.get()) < 0) {
        return nullptr;
    }
    // xmlSecKeySetValue has made the key the owner of the value, so the handle must let go or it
    // would be freed twice. The same holds for x509Data below, released only once its adoption has
    // succeeded; until then the handle frees it.
    keyValue.release();
    if (xmlSecKeyAdoptData(key.get(), x509Data.get()) < 0) return nullptr;
    x509Data.release();
    return key;
}

bool startsWithDeclaration(std::string_view document) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A byte order mark may precede the declaration; it is skipped only in this local view, so the
    // caller's text is untouched.
    if (document.starts_with(byteOrderMark)) document.remove_prefix(byteOrderMark.size());
    return document.starts_with("<?xml");
}

xmlNodePtr eSocialElement(xmlDoc* document) {
    xmlNodePtr root = xmlDocGetRootElement(document);
    // Only the local name is compared, so the element passes in whatever namespace it stands.
    if (root == nullptr || !xmlStrEqual(root->name, BAD_CAST "eSocial")) {
        throw EeSocialException("Elemento eSocial não encontrado no documento a assinar.");
    }
    return root;
}

// The signature template; xmlsec fills in the digest, the signature value and the certificate.
xmlNodePtr appendSignatureTemplate(xmlDoc* document, xmlNodePtr parent) {
    xmlNodePtr signature = xmlSecTmplSignatureCreate(document, xmlSecTransformInclC14NId,
                                                     xmlSecOpenSSLTransformRsaSha256Id, nullptr);
    if (signature == nullptr) return nullptr;
    // Until it is added the signature belongs to no tree and must be freed here. Afterwards it
    // goes with the document, which is why the later failures simply return null.
    if (xmlAddChild(parent, signature) == nullptr) {
        xmlFreeNode(signature);
        return nullptr;
    }
    // The empty URI makes the reference cover the whole document, the one kind that sign enables
    // in its context.
    xmlNodePtr reference = xmlSecTmplSignatureAddReference(
        signature, xmlSecOpenSSLTransformSha256Id, nullptr, BAD_CAST "", nullptr);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    // Transforms run in the order they are added: the enveloped one leaves the signature itself
    // out, then canonicalisation turns the rest into the bytes to digest. Without the first, the
    // digest would cover the element it is written into.
    if (reference == nullptr || keyInfo == nullptr ||
        xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) == nullptr ||
        xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId) == nullptr ||
        xmlSecTmplKeyInfoAddX509Data(keyInfo) == nullptr) {
        return nullptr;
    }
    return signature;
}

// The signing context would destroy its key when it is destroyed; lending it ours, and taking
// it back before that, spares a copy of the key and certificate on every signature.
class LentKey {
  public:
    LentKey(xmlSecDSigCtx& context, xmlSecKey* key) : context_(context) { context_.signKey = key; }
    // Runs on an exception too, so a failed signing does not destroy the signer's key along with
    // the context.
    ~LentKey() { context_.signKey = nullptr; }
    // A copy would clear signKey at its own end, while the first one still lends the key.
    LentKey(const LentKey&) = delete;
    LentKey& operator=(const LentKey&) = delete;

  private:
    xmlSecDSigCtx& context_;
};

std::string serializedWithoutDeclaration(xmlDoc* document) {
    XmlBufferPtr buffer(xmlBufferCreate());
    {
        // Written without a declaration: the library's own forms (standalone="no", or without
        // an encoding) never reach the signed text.
        XmlSaveCtxtPtr save(xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL));
        if (!save || xmlSaveDoc(save.get(), document) < 0) {
            throw EeSocialException("Falha ao gravar o documento XML assinado.");
        }
    }
    // Read only after the block above has closed the save context, since closing it flushes the
    // last output into the buffer.
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<std::size_t>(xmlBufferLength(buffer.get())));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

XmlSigner::XmlSigner(std::shared_ptr<const SigningCertificate> certificate)
    : certificate_(std::move(certificate)) {
    ensureXmlRuntime();
    XmlErrorLog errors;
    key_ = signingKey(*certificate_, errors);
    if (!key_) signingFailed(errors);
}

std::string XmlSigner::sign(std::string_view document) const {
    XmlErrorLog errors;
    XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) throw EeSocialException("Documento XML inválido: " + errors.text());
    xmlNodePtr root = eSocialElement(parsed.get());

    ScopedXmlErrorCapture capture(errors);
    xmlNodePtr signature = appendSignatureTemplate(parsed.get(), root);
    // No keys manager is needed, as the key is set on the context directly.
    XmlSecDSigCtxPtr context(xmlSecDSigCtxCreate(nullptr));
    if (signature == nullptr || !context) signingFailed(errors);
    context->enabledReferenceUris = xmlSecTransformUriTypeEmpty;
    {
        // Declared after the context and in an inner block, so the key is taken back before the
        // context is destroyed.
        LentKey lent(*context, key_.get());
        if (xmlSecDSigCtxSign(context.get(), signature) < 0) signingFailed(errors);
    }
    // From here the signed tree must not change: any edit to its content would break the digest.
    std::string signedText = serializedWithoutDeclaration(parsed.get());
    // Canonical XML leaves the declaration out, so adding it after signing does not affect the
    // signature. A document that came with one gets the fixed UTF-8 form, whatever its own said,
    // because the text is now UTF-8; one that came without stays without.
    return startsWithDeclaration(document) ? std::string(utf8Declaration) + signedText : signedText;
}

}  // namespace esocial
