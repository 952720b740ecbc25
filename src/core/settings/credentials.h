#pragma once
// Where the dial-up password is kept. Implementations never log or print the
// secret they handle.
#include <functional>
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

    // The read for a caller that must not wait: `done` comes at once or
    // later on the calling thread, once the store has answered. A store
    // that answers at once needs nothing more than Read.
    using ReadDone = std::function<void(CredentialResult result, std::string secret)>;
    virtual void ReadThen(const std::string& name, ReadDone done) {
        std::string secret;
        const CredentialResult r = Read(name, secret);
        done(r, std::move(secret));
    }
};

} // namespace nb
