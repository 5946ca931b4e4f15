#include "cli/certificate_option.h"

namespace cli {

void useCertificateOption(const Options& options, esocial::TeSocialComponent& component) {
    const auto certificate = options.value("--certificado");
    if (!certificate) return;
    // A certificate file given here is read and used by OpenSSL.
    component.Configuracoes.Geral.setSSLLib(esocial::TSSLLib::libOpenSSL);
    component.Configuracoes.Certificados.ArquivoPFX = *certificate;
    component.Configuracoes.Certificados.Senha = readPassword(options.value("--senha-arquivo"));
}

}  // namespace cli
