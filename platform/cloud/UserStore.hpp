#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cloud/User.hpp"
#include "errors/Result.hpp"

namespace host::cloud {

// The accounts of the local back end, in one JSON file:
//   {"users": [{"uid": "...", "email": "...", "passwordHash": "$argon2id$..."}]}
// A password is kept only as a salted Argon2id hash (libsodium's crypto_pwhash_str); it is never stored,
// logged or returned in the clear.
class UserStore {
public:
    static constexpr size_t MinimumPasswordLength = 6;
    static constexpr size_t MaximumPasswordLength = 1024;

    explicit UserStore(std::string filePath) : filePath_(std::move(filePath)) {}
    const std::string& FilePath() const { return filePath_; }

    // Adds an account and writes the file atomically. Writers in any thread or process take turns through
    // an exclusive lock on "<file>.lock", so no account added at the same time is lost. Nothing is written
    // when the address is not an e-mail address (or not UTF-8), the password is too short or too long, an
    // account with the address exists, or the lock is not free within the lock time-out; the failure then
    // says why.
    Result<User> AddUser(const std::string& email, const std::string& password);
    void SetLockTimeout(std::chrono::milliseconds timeout) { lockTimeout_ = timeout; }
    std::string LockFilePath() const { return filePath_ + ".lock"; }
    // The account whose address and password match; none otherwise (which of the two was wrong is not told).
    std::optional<User> Verify(const std::string& email, const std::string& password) const;
    std::optional<User> FindByEmail(const std::string& email) const;
    std::vector<User> Users() const;

    // Addresses match without regard to case or surrounding blanks.
    static std::string NormaliseEmail(const std::string& email);
    static bool IsValidEmail(const std::string& email);

private:
    struct Entry {
        User user;
        std::string passwordHash;
    };
    // The accounts (none when there is no file), or why the file cannot be read as a users file.
    Result<std::vector<Entry>> Load() const;

    std::string filePath_;
    std::chrono::milliseconds lockTimeout_{10000};
};

} // namespace host::cloud
