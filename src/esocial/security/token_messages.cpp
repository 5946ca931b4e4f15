/*
 * Builds the Portuguese texts shown to the clerk when a token cannot be used. The functions only
 * put strings together from labels, configured choices and PIN flags; throwing them is left to the
 * callers.
 */
#include "esocial/security/token_messages.h"

namespace esocial {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string triesLeft(TokenPinState pin) {
    // The final try is tested first because a token may set both flags, and the stronger warning
    // must win. The texts start with a space and are empty when no flag is set, so callers append
    // them as they are.
    if (pin.finalTry) {
        return " Atenção: resta só uma tentativa; se o PIN for digitado errado de novo, o token "
               "será bloqueado.";
    }
    if (pin.countLow) return " Atenção: restam poucas tentativas antes de o token ser bloqueado.";
    return {};
}

std::string lockedMessage(const std::string& tokenLabel) {
    return "O PIN do token " + quoted(tokenLabel) +
           " está bloqueado. Desbloqueie-o com o PUK, no programa do fabricante do token, e "
           "tente de novo.";
}

}  // namespace

std::string moduleNotLoadedMessage(const std::string& moduleFile) {
    return "Não foi possível carregar o módulo PKCS#11 do token: " + quoted(moduleFile) +
           ". Verifique se o programa do token está instalado e o caminho em [Certificado] "
           "Pkcs11Modulo.";
}

std::string tokenNotFoundMessage(const std::string& choice) {
    const std::string which =
        choice.empty() ? "Nenhum token encontrado" : "Token " + quoted(choice) + " não encontrado";
    return which +
           ". Verifique se o token ou o cartão está conectado e o valor de [Certificado] "
           "Pkcs11Token.";
}

std::string loginRefusedMessage(const std::string& tokenLabel, LoginRefusal refusal,
                                TokenPinState pin) {
    // The flag counts as much as the refusal: a wrong PIN that used up the last try is refused as
    // WrongPin, but flags read afterwards say locked, and advice to retry would then be wrong.
    if (refusal == LoginRefusal::PinLocked || pin.locked) return lockedMessage(tokenLabel);
    if (refusal == LoginRefusal::WrongPin) {
        return "PIN incorreto para o token " + quoted(tokenLabel) + "." + triesLeft(pin);
    }
    return "O token " + quoted(tokenLabel) + " recusou o PIN." + triesLeft(pin);
}

std::string pinNotGivenMessage(const std::string& tokenLabel) {
    return "PIN do token " + quoted(tokenLabel) + " não informado.";
}

std::string noCnpjCertificateMessage(const std::string& tokenLabel, const std::string& key) {
    // With key "a1" this adds ' para a chave "a1"'; with no key the sentence closes up without it.
    const std::string ofKey = key.empty() ? "" : " para a chave " + quoted(key);
    return "O token " + quoted(tokenLabel) + " não tem certificado com CNPJ" + ofKey +
           ". Verifique o token e o valor de [Certificado] Pkcs11Chave.";
}

}  // namespace esocial
