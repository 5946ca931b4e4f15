#pragma once

#include <libp11.h>

#include <memory>
#include <mutex>
#include <string>

#include "esocial/security/token_messages.h"

namespace esocial {

// A PKCS#11 module (the library of a token's maker) loaded in this process, with its slots.
// A module's state belongs to the whole process: finalising it, or releasing a list of its
// slots, closes the sessions (and so the login) of every other user of the token. So the users
// of one module file share one loaded module and one list of slots while any of them needs it.
class Pkcs11Module {
  public:
    // Throws EeSocialException naming the file when it cannot be loaded.
    static std::shared_ptr<Pkcs11Module> load(const std::string& file);

    ~Pkcs11Module();
    Pkcs11Module(const Pkcs11Module&) = delete;
    Pkcs11Module& operator=(const Pkcs11Module&) = delete;

    // The slot holding the token of a label or of a slot number (its PKCS#11 id, else its
    // position from 0); with an empty choice, the first slot holding a token. Throws
    // EeSocialException when no such token is present.
    PKCS11_SLOT* findToken(const std::string& choice) const;

    // The PIN flags of a slot's token as it reports them now (the slot list keeps those of when
    // it was read). Reading them closes the sessions of that slot: for after a refused login.
    TokenPinState currentPinState(PKCS11_SLOT* slot) const;

    // Held while the slots are used: a login and a listing of two threads must not interleave.
    std::mutex& mutex() { return mutex_; }

  private:
    explicit Pkcs11Module(const std::string& file);

    PKCS11_CTX* context_ = nullptr;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned int slotCount_ = 0;
    std::mutex mutex_;
};

// The PIN flags of a token as its slot list holds them.
TokenPinState pinStateOf(const PKCS11_TOKEN& token);

}  // namespace esocial
