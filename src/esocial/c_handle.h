#pragma once

#include <memory>

namespace esocial {

// Frees a C library's object with the library's own function, for std::unique_ptr.
template <auto FreeFunction>
struct FreeWith {
    template <typename T>
    void operator()(T* handle) const {
        FreeFunction(handle);
    }
};

// An owning handle of a C library's object (OpenSSL, libxml2, xmlsec, libcurl).
template <typename T, auto FreeFunction>
using CHandle = std::unique_ptr<T, FreeWith<FreeFunction>>;

}  // namespace esocial
