/*
 * Treats a folder as a certificate store by trying to open each candidate file with a single
 * password. Listing and searching share one walk over the sorted files, which loads a certificate
 * with its key, hands it to a visitor and stops when the visitor returns false. Nothing is cached,
 * so each call reads the folder again.
 */
#include "esocial/security/certificate_store.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isPkcs12(const std::filesystem::path& file) {
    std::string extension = lowerExtension(file);
    return extension == ".pfx" || extension == ".p12";
}

bool isPemCertificate(const std::filesystem::path& file) {
    std::string extension = lowerExtension(file);
    return extension == ".pem" || extension == ".crt" || extension == ".cer";
}

bool holdsPrivateKey(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return text.find("PRIVATE KEY-----") != std::string::npos;
}

// A key in the certificate's own file wins; otherwise "empresa.crt" leads to "empresa.key".
// Whether that file exists is left to fromPemFiles, whose exception open turns into "not in the
// store".
std::filesystem::path pemKeyFile(const std::filesystem::path& certificateFile) {
    if (holdsPrivateKey(certificateFile)) return certificateFile;
    return std::filesystem::path(certificateFile).replace_extension(".key");
}

// Both sides of a serial number comparison pass through here: "00:8f:01" and "8F01" both become
// "8F01".
std::string comparableSerial(std::string_view serial) {
    std::string digits;
    for (char character : serial) {
        auto byte = static_cast<unsigned char>(character);
        if (std::isxdigit(byte)) digits += static_cast<char>(std::toupper(byte));
    }
    // With only zeros, or no digits, the search gives npos; min turns that into the full length
    // and the result is empty.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) {
        throw EeSocialException("Pasta de certificados não encontrada: " + folder.string());
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting makes listings repeatable and settles which
    // file wins when two hold the same serial number.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

CertificateStore::CertificateStore(std::filesystem::path folder, std::string password)
    : folder_(std::move(folder)), password_(std::move(password)) {}

// Nothing is returned for other extensions and for files that fail to load, so one bad file does
// not end the walk.
std::optional<SigningCertificate> CertificateStore::open(const std::filesystem::path& file) const {
    try {
        if (isPkcs12(file)) return SigningCertificate::fromPkcs12File(file, password_.view());
        if (isPemCertificate(file)) {
            return SigningCertificate::fromPemFiles(file, pemKeyFile(file), password_.view());
        }
    } catch (const EeSocialException&) {
        // Not ours to open (another password, a certificate without its key): not in the store.
    }
    return std::nullopt;
}

template <typename Visit>
void CertificateStore::forEachCertificate(Visit visit) const {
    for (const std::filesystem::path& file : filesIn(folder_)) {
        std::optional<SigningCertificate> certificate = open(file);
        if (certificate && !visit(std::move(*certificate))) return;
    }
}

std::vector<Certificate> CertificateStore::certificates() const {
    std::vector<Certificate> certificates;
    forEachCertificate([&](SigningCertificate&& found) {
        // Copies only the public certificate; the private key is released with the visited object.
        certificates.push_back(found.certificate());
        return true;
    });
    return certificates;
}

SigningCertificate CertificateStore::findBySerialNumber(std::string_view serialNumber) const {
    const std::string wanted = comparableSerial(serialNumber);
    std::optional<SigningCertificate> match;
    // A number without significant digits matches nothing, so the folder is not even read and the
    // search ends in the exception below.
    if (!wanted.empty())
        forEachCertificate([&](SigningCertificate&& found) {
            if (comparableSerial(found.certificate().serialNumber()) != wanted) return true;
            match.emplace(std::move(found));
            return false;
        });
    if (!match) {
        throw EeSocialException("Certificado com o número de série " + std::string(serialNumber) +
                                " não encontrado.");
    }
    return std::move(*match);
}

}  // namespace esocial
