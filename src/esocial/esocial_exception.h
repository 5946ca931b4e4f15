#pragma once

#include <stdexcept>

namespace esocial {

// A failure of generation, signing set-up, validation or loading; its message is shown to the
// clerk as it stands.
class EeSocialException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of a web-service call (address, transport, answer, copies); its message is shown to
// the clerk as it stands.
class EWebServiceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace esocial
