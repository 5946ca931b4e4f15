/*
 * Checks the enveloped XML signature of a document with xmlsec. The constructors prepare a keys
 * manager and settle whether the signer's certificate must chain to a trusted one; verify then
 * parses the document, finds its signature and runs a new context over that manager. A signature
 * that does not hold comes back as a result with its problem, which require turns into an
 * exception.
 */
#include "esocial/security/signature_verifier.h"

#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/xmltree.h>

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"

namespace esocial {

namespace {

XmlSecKeysMngrPtr newKeysManager() {
    // xmlsec must be initialised before the first of its objects is created, and this runs from
    // the constructors' initialiser lists, ahead of their bodies.
    ensureXmlRuntime();
    XmlSecKeysMngrPtr manager(xmlSecKeysMngrCreate());
    if (!manager || xmlSecOpenSSLAppDefaultKeysMngrInit(manager.get()) < 0) {
        throw EeSocialException("Falha ao preparar a verificação de assinaturas XML.");
    }
    return manager;
}

SignatureCheck invalid(std::string problem) { return {false, std::move(problem)}; }

// The enveloped signature is the XML-DSig Signature element among the children of the document
// element, wherever another program put it.
xmlNodePtr envelopedSignature(xmlDoc* document) {
    xmlNodePtr root = xmlDocGetRootElement(document);
    if (root == nullptr) return nullptr;
    // Only direct children are looked at and the first match wins; a Signature nested deeper
    // counts as not found.
    for (xmlNodePtr child = root->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE &&
            xmlSecCheckNodeName(child, xmlSecNodeSignature, xmlSecDSigNs)) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

SignatureVerifier::SignatureVerifier() : keysManager_(newKeysManager()), checksChain_(false) {}

// Chain checking is on even for an empty list. One authority that cannot be loaded fails the whole
// construction, so no verifier exists with part of its list.
SignatureVerifier::SignatureVerifier(const std::vector<Certificate>& trustedAuthorities)
    : keysManager_(newKeysManager()), checksChain_(true) {
    for (const Certificate& authority : trustedAuthorities) {
        std::vector<unsigned char> der = authority.der();
        if (xmlSecOpenSSLAppKeysMngrCertLoadMemory(
                keysManager_.get(), der.data(), static_cast<xmlSecSize>(der.size()),
                xmlSecKeyDataFormatDer, xmlSecKeyDataTypeTrusted) < 0) {
            throw EeSocialException("Certificado de autoridade inválido: " +
                                    authority.subjectName());
        }
    }
}

SignatureCheck SignatureVerifier::verify(std::string_view document) const {
    XmlErrorLog errors;
    XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) return invalid("Documento XML inválido: " + errors.text());
    xmlNodePtr signature = envelopedSignature(parsed.get());
    if (signature == nullptr) return invalid("Assinatura não encontrada no elemento eSocial.");

    ScopedXmlErrorCapture capture(errors);
    XmlSecDSigCtxPtr context(xmlSecDSigCtxCreate(keysManager_.get()));
    if (!context) return invalid("Falha ao verificar a assinatura: " + errors.text());
    // The limits on references and key data must be set before xmlSecDSigCtxVerify, which applies
    // them as it reads the signature.
    context->enabledReferenceUris = xmlSecTransformUriTypeEmpty;
    // The key comes from the X509Data certificate, never from a bare KeyValue.
    xmlSecPtrListAdd(&context->keyInfoReadCtx.enabledKeyData,
                     const_cast<void*>(static_cast<const void*>(xmlSecOpenSSLKeyDataX509Id)));
    // Without this flag xmlsec would also reject a sound signature whose certificate leads to no
    // trusted authority.
    if (!checksChain_) {
        context->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    }
    // A negative return means the check could not be carried out, for instance because no usable
    // key was found. A check that ran to its end can still have found a mismatch, which only
    // status tells, so both tests are needed.
    if (xmlSecDSigCtxVerify(context.get(), signature) < 0) {
        return invalid("Falha ao verificar a assinatura: " + errors.text());
    }
    if (context->status != xmlSecDSigStatusSucceeded) {
        return invalid("Assinatura inválida: o documento foi alterado depois de assinado.");
    }
    return {true, {}};
}

void SignatureVerifier::require(std::string_view document) const {
    if (const SignatureCheck check = verify(document); !check) {
        throw EeSocialException(check.problem);
    }
}

}  // namespace esocial
