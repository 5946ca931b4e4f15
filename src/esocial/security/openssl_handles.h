#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "esocial/c_handle.h"

namespace esocial {

// Owning handles for the OpenSSL objects the certificate code passes around.
using X509Ptr = CHandle<X509, X509_free>;
using EvpPkeyPtr = CHandle<EVP_PKEY, EVP_PKEY_free>;
using BioPtr = CHandle<BIO, BIO_free_all>;
using Pkcs12Ptr = CHandle<PKCS12, PKCS12_free>;
using GeneralNamesPtr = CHandle<GENERAL_NAMES, GENERAL_NAMES_free>;
using BignumPtr = CHandle<BIGNUM, BN_free>;
using EncodeCtxPtr = CHandle<EVP_ENCODE_CTX, EVP_ENCODE_CTX_free>;

// The certificates of a PKCS#12 chain, freed with their stack.
inline void freeX509Stack(STACK_OF(X509) * stack) { sk_X509_pop_free(stack, X509_free); }
using X509StackPtr = CHandle<STACK_OF(X509), freeX509Stack>;

// Text allocated by OpenSSL (BN_bn2hex and friends).
inline void freeOpenSslText(char* text) { OPENSSL_free(text); }
using OpenSslTextPtr = CHandle<char, freeOpenSslText>;

}  // namespace esocial
