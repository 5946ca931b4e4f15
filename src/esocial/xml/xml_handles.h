#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>

#include "esocial/c_handle.h"

namespace esocial {

// Owning handles for the libxml2 and xmlsec objects of signing and validation.
using XmlDocPtr = CHandle<xmlDoc, xmlFreeDoc>;
using XmlBufferPtr = CHandle<xmlBuffer, xmlBufferFree>;
using XmlSchemaParserCtxtPtr = CHandle<xmlSchemaParserCtxt, xmlSchemaFreeParserCtxt>;
using XmlSchemaPtr = CHandle<xmlSchema, xmlSchemaFree>;
using XmlSchemaValidCtxtPtr = CHandle<xmlSchemaValidCtxt, xmlSchemaFreeValidCtxt>;

using XmlSecKeyPtr = CHandle<xmlSecKey, xmlSecKeyDestroy>;
using XmlSecKeyDataPtr = CHandle<xmlSecKeyData, xmlSecKeyDataDestroy>;
using XmlSecKeysMngrPtr = CHandle<xmlSecKeysMngr, xmlSecKeysMngrDestroy>;
using XmlSecDSigCtxPtr = CHandle<xmlSecDSigCtx, xmlSecDSigCtxDestroy>;

}  // namespace esocial
