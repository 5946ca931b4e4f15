/*
 * Wraps a prompt, which must outlive the result, as a PIN callback that names the token and passes
 * a missing answer on as nullopt.
 */
#include "app/token_pin_dialog.h"

namespace app {

esocial::PinPrompt tokenPinDialog(builders::UserPrompt& prompt) {
    return [&prompt](const std::string& tokenLabel) -> std::optional<esocial::SecretText> {
        std::optional<std::string> pin =
            prompt.secret("Certificado A3", "PIN do token \"" + tokenLabel + "\":");
        if (!pin) return std::nullopt;
        return esocial::SecretText(std::move(*pin));
    };
}

}  // namespace app
