/*
 * Seals short texts with AES-256-GCM and opens them again, using a 32-byte key read from a file at
 * each operation that needs it. protect lays out nonce, ciphertext and tag in one buffer, encodes
 * it as Base64 and puts the mark in front; reveal takes the same steps backwards. The sizes and
 * the layout are shared by both, so changing them makes values already stored unreadable.
 */
#include "settings/secret_protection.h"

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "settings/owner_only_file.h"
#include "esocial/c_handle.h"

namespace settings {

namespace {

constexpr std::string_view mark = "ENC1:";
constexpr std::size_t keySize = 32;
constexpr std::size_t nonceSize = 12;
constexpr std::size_t tagSize = 16;

using CipherContext = esocial::CHandle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new()); }

std::string base64(const std::vector<unsigned char>& data) {
    // EVP_EncodeBlock also writes a closing NUL, hence the extra byte, which the resize removes.
    // 38 bytes need 4 * 13 = 52 characters.
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                       static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<unsigned char> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw SecretError("invalid Base64");
    std::vector<unsigned char> data(3 * text.size() / 4 + 1);
    const int length = EVP_DecodeBlock(data.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) throw SecretError("invalid Base64");
    // EVP_DecodeBlock counts padding as decoded zero bytes: 52 characters ending in one '=' report
    // 39, and 38 are kept.
    std::size_t padding = 0;
    for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) ++padding;
    data.resize(static_cast<std::size_t>(length) - padding);
    return data;
}

}  // namespace

SecretProtector::SecretProtector(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

std::string SecretProtector::key() const {
    // A missing key file is replaced by a fresh key, under which values sealed with the former one
    // no longer open.
    if (!std::filesystem::exists(keyFile_)) {
        std::array<unsigned char, keySize> fresh{};
        if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) {
            throw SecretError("Não foi possível gerar a chave de proteção das senhas.");
        }
        writeOwnerOnlyFile(keyFile_, std::string(fresh.begin(), fresh.end()));
    }
    // Read back even when just created, so both cases pass the size check; a file that cannot be
    // read gives an empty key and fails it.
    std::ifstream file(keyFile_, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (key.size() != keySize) {
        throw SecretError("A chave de proteção das senhas (" + keyFile_.string() +
                          ") está danificada.");
    }
    return key;
}

std::string SecretProtector::protect(std::string_view clear) const {
    if (clear.empty()) return {};
    const std::string secretKey = key();
    std::vector<unsigned char> sealed(nonceSize + clear.size() + tagSize);
    // GCM must not repeat a nonce under one key, so each call draws a new one; the same password
    // therefore gives a different text each time.
    if (RAND_bytes(sealed.data(), nonceSize) != 1) {
        throw SecretError("Não foi possível proteger a senha.");
    }
    auto context = newContext();
    int length = 0;
    // The && chain stops at the first failure and keeps the order OpenSSL needs: the tag can be
    // fetched only after the final step. GCM adds no padding, so the ciphertext is as long as the
    // clear text; 10 characters make 12 + 10 + 16 = 38 bytes.
    const bool ok =
        context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(secretKey.data()),
                           sealed.data()) == 1 &&
        EVP_EncryptUpdate(context.get(), sealed.data() + nonceSize, &length,
                          reinterpret_cast<const unsigned char*>(clear.data()),
                          static_cast<int>(clear.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), sealed.data() + nonceSize + length, &length) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize,
                            sealed.data() + nonceSize + clear.size()) == 1;
    if (!ok) throw SecretError("Não foi possível proteger a senha.");
    return std::string(mark) + base64(sealed);
}

std::string SecretProtector::reveal(std::string_view stored) const {
    if (!stored.starts_with(mark)) return std::string(stored);
    // Built once so that bad Base64, a short value and a failed tag give the same message; errors
    // from key pass through unchanged.
    const SecretError damaged(
        "A senha guardada não pôde ser decifrada: está danificada ou foi protegida com outra "
        "chave. Informe a senha novamente nas configurações.");
    std::vector<unsigned char> sealed;
    try {
        sealed = fromBase64(stored.substr(mark.size()));
    } catch (const SecretError&) {
        throw damaged;
    }
    // Keeps the subtraction for clearSize from wrapping below zero.
    if (sealed.size() < nonceSize + tagSize) throw damaged;
    const std::string secretKey = key();
    const std::size_t clearSize = sealed.size() - nonceSize - tagSize;
    std::string clear(clearSize, '\0');
    auto context = newContext();
    int length = 0;
    // The tag is set before the final step because that step compares it. Until it succeeds, the
    // decrypted bytes in clear are unverified and must not be returned.
    const bool ok =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(secretKey.data()),
                           sealed.data()) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(clear.data()), &length,
                          sealed.data() + nonceSize, static_cast<int>(clearSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize,
                            sealed.data() + nonceSize + clearSize) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(clear.data()) + length,
                            &length) == 1;
    if (!ok) throw damaged;
    return clear;
}

}  // namespace settings
