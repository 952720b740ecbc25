#pragma once
// Where the dial-up password is kept. Implementations never log or print the
// secret they handle.
#include <string>

namespace nb {

inline constexpr const char* kDialPasswordName = "UserPassword";

enum class CredentialResult { Ok, NotFound, Unavailable, Failed };

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual CredentialResult Read(const std::string& name, std::string& secret) = 0;
    virtual CredentialResult Write(const std::string& name, const std::string& secret) = 0;
    virtual CredentialResult Erase(const std::string& name) = 0;
};

} // namespace nb
