/*
 * Chooses how the component signs in this run: with a certificate file, or with the configured
 * certificate and a PIN prompt. The two are exclusive, since the function returns once the prompt
 * is set.
 */
#include "cli/certificate_option.h"

namespace cli {

void useCertificateOption(const Options& options, esocial::TeSocialComponent& component) {
    const auto certificate = options.value("--certificado");
    if (!certificate) {
        component.OnPedirPin = terminalPinPrompt(options.value("--senha-arquivo"));
        return;
    }
    // A certificate file given here is read and used by OpenSSL, instead of a token too.
    component.Configuracoes.Geral.setSSLLib(esocial::TSSLLib::libOpenSSL);
    component.Configuracoes.Certificados.ArquivoPFX = *certificate;
    component.Configuracoes.Certificados.Pkcs11Modulo.clear();
    component.Configuracoes.Certificados.Senha = readPassword(options.value("--senha-arquivo"));
}

esocial::PinPrompt terminalPinPrompt(std::optional<std::string> pinFile) {
    // The file name moves into the closure because the prompt is called after this function has
    // returned.
    return [pinFile = std::move(pinFile)](const std::string& tokenLabel) {
        return std::optional<esocial::SecretText>(
            std::in_place, readPassword(pinFile, "PIN do token \"" + tokenLabel + "\": "));
    };
}

}  // namespace cli
