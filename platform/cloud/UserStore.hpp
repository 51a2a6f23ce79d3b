#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cloud/User.hpp"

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

    // Adds an account and writes the file atomically. Nothing is written when the address is not an
    // e-mail address, the password is too short or too long, or an account with the address exists;
    // `error` then says why.
    std::optional<User> AddUser(const std::string& email, const std::string& password, std::string* error);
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
    // False (with `error`) when the file exists but cannot be read as a users file.
    bool Load(std::vector<Entry>& out, std::string* error) const;

    std::string filePath_;
};

} // namespace host::cloud
