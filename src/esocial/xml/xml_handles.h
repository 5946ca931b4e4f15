#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>

#include <memory>

namespace esocial {

// Owning handles for the libxml2 and xmlsec objects of signing and validation.
template <auto FreeFunction>
struct XmlDeleter {
    template <typename T>
    void operator()(T* handle) const {
        FreeFunction(handle);
    }
};

using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDeleter<xmlFreeDoc>>;
using XmlBufferPtr = std::unique_ptr<xmlBuffer, XmlDeleter<xmlBufferFree>>;
using XmlSchemaParserCtxtPtr =
    std::unique_ptr<xmlSchemaParserCtxt, XmlDeleter<xmlSchemaFreeParserCtxt>>;
using XmlSchemaPtr = std::unique_ptr<xmlSchema, XmlDeleter<xmlSchemaFree>>;
using XmlSchemaValidCtxtPtr =
    std::unique_ptr<xmlSchemaValidCtxt, XmlDeleter<xmlSchemaFreeValidCtxt>>;

using XmlSecKeyPtr = std::unique_ptr<xmlSecKey, XmlDeleter<xmlSecKeyDestroy>>;
using XmlSecKeyDataPtr = std::unique_ptr<xmlSecKeyData, XmlDeleter<xmlSecKeyDataDestroy>>;
using XmlSecKeysMngrPtr = std::unique_ptr<xmlSecKeysMngr, XmlDeleter<xmlSecKeysMngrDestroy>>;
using XmlSecDSigCtxPtr = std::unique_ptr<xmlSecDSigCtx, XmlDeleter<xmlSecDSigCtxDestroy>>;

}  // namespace esocial
