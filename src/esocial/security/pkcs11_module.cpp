/*
 * Loads PKCS#11 libraries through libp11 and finds tokens in their slots. load hands out one
 * shared module per file from a registry, and the constructor reads the slot list that findToken
 * later searches. The slots findToken returns are pointers into that list, so they are good only
 * while the module lives. Neither findToken nor currentPinState takes the module's mutex: the
 * caller holds it around them.
 */
#include "esocial/security/pkcs11_module.h"

#include <openssl/err.h>

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// A slot number as pkcs11-tool shows it: decimal, or hexadecimal after "0x".
std::optional<unsigned long> slotNumber(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    // The whole text must be a number: "0x1F" gives 31, while "12ab" stops early, "0x" leaves
    // nothing to read and an overflowing number sets error, and all three give nullopt.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace

TokenPinState pinStateOf(const PKCS11_TOKEN& token) {
    return {token.userPinCountLow != 0, token.userPinFinalTry != 0, token.userPinLocked != 0};
}

std::shared_ptr<Pkcs11Module> Pkcs11Module::load(const std::string& file) {
    // One loaded module per file for the whole process, for the reason the class gives.
    static std::mutex registryMutex;
    // Weak pointers, so the registry itself keeps no module loaded: the last user's release
    // unloads it, and the next load finds an expired entry and replaces it.
    static std::map<std::string, std::weak_ptr<Pkcs11Module>> loaded;
    std::lock_guard lock(registryMutex);
    if (auto module = loaded[file].lock()) return module;
    // When the constructor throws, the entry made by the lookup above stays empty, so a later call
    // tries the file again.
    std::shared_ptr<Pkcs11Module> module(new Pkcs11Module(file));
    loaded[file] = module;
    return module;
}

Pkcs11Module::Pkcs11Module(const std::string& file) : context_(PKCS11_CTX_new()) {
    if (context_ != nullptr && PKCS11_CTX_load(context_, file.c_str()) == 0) {
        if (PKCS11_enumerate_slots(context_, &slots_, &slotCount_) == 0) return;
        // The destructor does not run for an object whose constructor throws, so what was loaded
        // so far is undone here.
        PKCS11_CTX_unload(context_);
    }
    if (context_ != nullptr) PKCS11_CTX_free(context_);
    ERR_clear_error();
    throw EeSocialException(moduleNotLoadedMessage(file));
}

Pkcs11Module::~Pkcs11Module() {
    // The slots go first, while the library that made them is still loaded, and the context last,
    // since both other calls need it.
    PKCS11_release_all_slots(context_, slots_, slotCount_);
    PKCS11_CTX_unload(context_);
    PKCS11_CTX_free(context_);
}

PKCS11_SLOT* Pkcs11Module::findToken(const std::string& choice) const {
    const auto present = [](PKCS11_SLOT* slot) { return slot->token != nullptr; };
    if (choice.empty()) {
        if (PKCS11_SLOT* first = PKCS11_find_token(context_, slots_, slotCount_)) return first;
        ERR_clear_error();
        throw EeSocialException(tokenNotFoundMessage(choice));
    }
    // Labels come before numbers: a token labelled "2" is found by its label even when another
    // token sits in slot 2.
    for (unsigned int at = 0; at < slotCount_; ++at) {
        PKCS11_SLOT* slot = &slots_[at];
        if (present(slot) && slot->token->label != nullptr && choice == slot->token->label) {
            return slot;
        }
    }
    if (const auto number = slotNumber(choice)) {
        for (unsigned int at = 0; at < slotCount_; ++at) {
            if (PKCS11_get_slotid_from_slot(&slots_[at]) == *number && present(&slots_[at])) {
                return &slots_[at];
            }
        }
        // The position counts only when no occupied slot has that id: with slot ids 5 and 9, "0"
        // gives the first slot and "9" the second.
        if (*number < slotCount_ && present(&slots_[*number])) return &slots_[*number];
    }
    throw EeSocialException(tokenNotFoundMessage(choice));
}

TokenPinState Pkcs11Module::currentPinState(PKCS11_SLOT* slot) const {
    // libp11 refreshes token flags only by reading the slots anew.
    const unsigned long wanted = PKCS11_get_slotid_from_slot(slot);
    PKCS11_SLOT* fresh = nullptr;
    unsigned int count = 0;
    // The flags of the old list are the answer when the new reading fails or no longer shows a
    // token in this slot.
    TokenPinState state = slot->token ? pinStateOf(*slot->token) : TokenPinState{};
    if (PKCS11_enumerate_slots(context_, &fresh, &count) != 0) {
        ERR_clear_error();
        return state;
    }
    for (unsigned int at = 0; at < count; ++at) {
        if (PKCS11_get_slotid_from_slot(&fresh[at]) == wanted && fresh[at].token != nullptr) {
            state = pinStateOf(*fresh[at].token);
        }
    }
    PKCS11_release_all_slots(context_, fresh, count);
    return state;
}

}  // namespace esocial
