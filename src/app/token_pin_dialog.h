#pragma once

#include "builders/user_prompt.h"
#include "esocial/security/certificate_source.h"

namespace app {

// Asks for the PIN of an A3 certificate's token in a masked dialog through the prompt; with the
// run worker's prompt, also from the run's thread.
esocial::PinPrompt tokenPinDialog(builders::UserPrompt& prompt);

}  // namespace app
