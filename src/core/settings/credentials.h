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

    // The read a dial makes, which must not wait: `done` comes at once or
    // later on the calling thread, once the store has answered.
    using ReadDone = std::function<void(CredentialResult result, std::string secret)>;
    virtual void ReadThen(const std::string& name, ReadDone done) = 0;
};

} // namespace nb
