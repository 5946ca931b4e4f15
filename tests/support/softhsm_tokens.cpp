/*
 * Gives a test its own SoftHSM token store in a temporary folder and fills it by running
 * command-line tools. The constructor writes the configuration and points the process at it, so it
 * must run before the module is loaded. A token is then created with addToken() before
 * importIdentity(), changePin() or slotIdOf() can name it.
 */
#include "support/softhsm_tokens.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "esocial/security/certificate.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// Keeps spaces and shell characters literal, provided the text holds no single quote.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// A file that cannot be opened gives an empty string.
std::string fileText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

fs::path SoftHsmTokens::moduleFile() {
    for (const char* candidate :
         {"/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so",
          "/usr/lib/aarch64-linux-gnu/softhsm/libsofthsm2.so", "/usr/lib/softhsm/libsofthsm2.so"}) {
        if (fs::exists(candidate)) return candidate;
    }
    // An empty path tells the caller that no module was found.
    return {};
}

SoftHsmTokens::SoftHsmTokens()
    : folder_(fs::temp_directory_path() /
              ("esocial-tokens-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(folder_ / "tokens");
    const fs::path configuration = folder_ / "softhsm2.conf";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool reads it.
    std::ofstream(configuration) << "directories.tokendir = " << (folder_ / "tokens").string()
                                 << "\nobjectstore.backend = file\nlog.level = ERROR\n";
    // The tools started by std::system inherit this variable and so work on the same tokens.
    setenv("SOFTHSM2_CONF", configuration.c_str(), 1);
}

SoftHsmTokens::~SoftHsmTokens() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing from the destructor.
    fs::remove_all(folder_, ignored);
}

void SoftHsmTokens::run(const std::string& command) const {
    const fs::path log = folder_ / "ferramentas.log";
    if (std::system((command + " >> " + quoted(log.string()) + " 2>&1").c_str()) != 0) {
        // The log is appended to, so the message also shows the output of earlier commands.
        throw std::runtime_error("token set-up failed: " + command + "\n" + fileText(log));
    }
}

void SoftHsmTokens::addToken(const std::string& label) {
    run("softhsm2-util --init-token --free --label " + quoted(label) + " --pin " + pin +
        " --so-pin 87654321");
}

void SoftHsmTokens::importIdentity(const std::string& tokenLabel, const TestIdentity& identity,
                                   const std::string& id, const std::string& label) {
    run("softhsm2-util --import " + quoted(identity.keyPem.string()) + " --token " +
        quoted(tokenLabel) + " --label " + quoted(label) + " --id " + id + " --pin " + pin);
    const fs::path der = folder_ / (identity.serialNumber + ".der");
    // The certificate object is stored as DER, so the PEM file is converted first.
    const auto bytes = esocial::Certificate::fromPem(fileText(identity.certificatePem)).der();
    std::ofstream(der, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // The certificate gets the same id as the key, which is how PKCS#11 applications pair the two.
    run("pkcs11-tool --module " + quoted(moduleFile().string()) + " --token-label " +
        quoted(tokenLabel) + " --login --pin " + pin + " --write-object " + quoted(der.string()) +
        " --type cert --id " + id + " --label " + quoted(label));
}

// The pin member keeps its value, so importIdentity() has to come before this call for the same
// token.
void SoftHsmTokens::changePin(const std::string& tokenLabel, const std::string& newPin) {
    run("pkcs11-tool --module " + quoted(moduleFile().string()) + " --token-label " +
        quoted(tokenLabel) + " --login --pin " + pin + " --change-pin --new-pin " + quoted(newPin));
}

std::string SoftHsmTokens::slotIdOf(const std::string& tokenLabel) const {
    const fs::path listing = folder_ / "slots.txt";
    if (std::system(("softhsm2-util --show-slots > " + quoted(listing.string())).c_str()) != 0) {
        throw std::runtime_error("softhsm2-util --show-slots failed");
    }
    std::istringstream lines(fileText(listing));
    std::string slot;
    for (std::string line; std::getline(lines, line);) {
        // Only an unindented heading matches: "Slot 123" gives "123", which is kept until a label
        // below it matches.
        if (line.starts_with("Slot ")) slot = line.substr(5);
        const auto label = line.find("Label:");
        if (label == std::string::npos) continue;
        std::string value = line.substr(line.find_first_not_of(' ', label + 6));
        // Drops the padding after the label, which would otherwise defeat the comparison.
        value.erase(value.find_last_not_of(' ') + 1);
        if (value == tokenLabel) return slot;
    }
    throw std::runtime_error("no slot holds the token " + tokenLabel);
}

}  // namespace test_support
