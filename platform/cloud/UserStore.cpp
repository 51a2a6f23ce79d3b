/*
 * Keeps sign-in accounts in a JSON file that is read afresh on each call, so no list of accounts
 * stays in memory between calls. Lookups go through Load and compare normalised addresses. AddUser
 * checks its input, takes the file lock, loads, looks for a duplicate, hashes the password and
 * rewrites the whole file, in that order. Reading methods take no lock and rely on the file being
 * replaced atomically. They treat an unreadable file as having no accounts, while AddUser reports
 * it and writes nothing.
 */
#include "cloud/UserStore.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "text/Text.hpp"
#include "json/JsonReader.hpp"

namespace host::cloud {
namespace {
using Json = nlohmann::ordered_json;

void EnsureSodium() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and repeated calls do no harm.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised.");
}

// 28 letters and digits, the shape of the back end's user ids.
std::string NewUid() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid;
    // sizeof counts the closing NUL, so one is taken off: 62 characters, with an evenly drawn
    // index from 0 to 61.
    for (int i = 0; i < 28; ++i)
        uid += alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return uid;
}
// An exclusive lock on a lock file, held for the object's lifetime. flock locks belong to the open file,
// so two threads of one process exclude each other as two processes do.
class FileLock {
public:
    // Tries until `timeout` has passed; `error` says why when the lock is not held.
    FileLock(const std::string& path, std::chrono::milliseconds timeout, std::string& error) {
        // This error is not looked at: when the folder cannot be made, the open below fails and
        // reports the cause.
        std::error_code ec;
        if (std::filesystem::path(path).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
        // hold the lock after this object is gone. O_NOFOLLOW makes the open fail when the lock
        // file's name is a symbolic link.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            error = "The lock file '" + path + "' cannot be opened: " + std::strerror(errno) + ".";
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // The lock is tried before the deadline is looked at, so even a zero time-out gets one
        // attempt. LOCK_NB makes a busy lock return at once, which lets the loop keep its own time
        // limit.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            // errno is copied at once because later calls may change it before the message is
            // built.
            int cause = errno;
            if ((cause != EWOULDBLOCK && cause != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                error = cause == EWOULDBLOCK
                            ? "Another writer holds the lock file '" + path + "'; try again later."
                            : "The lock file '" + path + "' cannot be locked: " + std::strerror(cause) + ".";
                ::close(fd_);
                // Marks the lock as not held and keeps the destructor from closing the descriptor
                // a second time.
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_); // closing releases the lock
    }
    // A copy would close the same descriptor, releasing the lock while the other object still
    // counts on it.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
} // namespace

std::string UserStore::NormaliseEmail(const std::string& email) {
    return text::ToLower(text::Trim(email));
}

bool UserStore::IsValidEmail(const std::string& email) {
    std::string e = NormaliseEmail(email);
    if (e.empty() || e.size() > 254 || !text::IsValidUtf8(e))
        return false;
    size_t at = e.find('@');
    if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos)
        return false;
    std::string domain = e.substr(at + 1);
    // The shortest domain accepted has the form "a.b"; "ann@localhost" fails for want of a dot.
    if (domain.size() < 3 || domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.')
        return false;
    // The bytes are taken as unsigned because a signed char would make UTF-8 bytes from 0x80 up
    // negative, and they would be refused as control characters.
    for (unsigned char c : e)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

Result<std::vector<UserStore::Entry>> UserStore::Load() const {
    std::vector<Entry> out;
    // Its size and kind are checked before it is read; a bad one is refused and left for its owner to mend.
    auto stored = files::ReadStored(filePath_, json_limits::UsersFile.maxBytes);
    // No file yet is an empty list, not a failure, so the first AddUser can create it.
    if (stored.status == files::StoredFile::Status::Missing)
        return out;
    auto fail = [&](const std::string& why) { return Failure{"The users file '" + filePath_ + "' " + why}; };
    if (!stored)
        return fail(stored.reason + ".");
    // Text that does not parse becomes a null value, which the object test below refuses.
    Json doc = TryReadJson(stored.content, json_limits::UsersFile, filePath_).value.value_or(Json());
    if (!doc.is_object() || !doc.contains("users") || !doc["users"].is_array())
        return fail("is not a users file.");
    for (auto& u : doc["users"]) {
        // The object test comes first because value() throws on anything else. A missing key
        // yields null, which is not a string. One bad entry fails the whole load; if it were
        // skipped, the next AddUser would write the file without it.
        if (!u.is_object() || !u.value("uid", Json()).is_string() || !u.value("email", Json()).is_string() ||
            !u.value("passwordHash", Json()).is_string())
            return fail("holds an entry without uid, email and passwordHash.");
        out.push_back(Entry{User{u["uid"].get<std::string>(), u["email"].get<std::string>()},
                            u["passwordHash"].get<std::string>()});
    }
    return out;
}

Result<User> UserStore::AddUser(const std::string& email, const std::string& password) {
    auto fail = [](std::string why) { return Failure{std::move(why)}; };
    EnsureSodium();
    if (!text::IsValidUtf8(email))
        return fail("The e-mail address is not valid UTF-8.");
    if (!IsValidEmail(email))
        return fail("'" + text::Excerpt(email) + "' is not an e-mail address.");
    if (password.size() < MinimumPasswordLength)
        return fail("The password must be at least " + std::to_string(MinimumPasswordLength) + " characters long.");
    if (password.size() > MaximumPasswordLength)
        return fail("The password must be at most " + std::to_string(MaximumPasswordLength) + " characters long.");
    // From reading the file to replacing it, no other writer may come between.
    std::string lockError;
    // Held until the method returns, so the write below is covered too. Loading before this point
    // could miss an account that another writer is just adding.
    FileLock lock(LockFilePath(), lockTimeout_, lockError);
    if (!lock.Held())
        return fail(lockError);
    auto loaded = Load();
    if (!loaded)
        return fail(loaded.error);
    std::vector<Entry>& entries = *loaded;
    std::string normalised = NormaliseEmail(email);
    for (auto& e : entries)
        if (NormaliseEmail(e.user.email) == normalised)
            return fail("A user with the e-mail address " + normalised + " exists already.");

    // Hashing is slow by design, so it waits until the duplicate check has passed. The result is a
    // NUL-terminated string that carries its own salt and cost settings, so nothing else has to be
    // stored for Verify.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return fail("The password could not be hashed (out of memory).");

    User user{NewUid(), normalised};
    entries.push_back(Entry{user, hash});
    // The file is rebuilt from Entry alone. A new field has to be added to Entry, Load and this
    // loop, or the next added account drops it from every entry.
    Json doc = {{"users", Json::array()}};
    for (auto& e : entries)
        doc["users"].push_back({{"uid", e.user.uid}, {"email", e.user.email}, {"passwordHash", e.passwordHash}});
    // The hashes are for the owner's eyes only, from the file's creation on.
    if (auto written = files::WriteAtomically(filePath_, doc.dump(2) + "\n", 0600); !written)
        return fail(written.error);
    return user;
}

std::optional<User> UserStore::Verify(const std::string& email, const std::string& password) const {
    EnsureSodium();
    auto entries = Load();
    if (!entries)
        return std::nullopt;
    std::string normalised = NormaliseEmail(email);
    for (auto& e : *entries) {
        if (NormaliseEmail(e.user.email) != normalised)
            continue;
        // Zero means a match. The salt and cost are read from the stored string, so older hashes
        // still verify if the limits in AddUser change.
        if (crypto_pwhash_str_verify(e.passwordHash.c_str(), password.data(), password.size()) == 0)
            return e.user;
        // The search ends at the first entry with this address, as AddUser admits no second one.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<User> UserStore::FindByEmail(const std::string& email) const {
    auto entries = Load();
    if (!entries)
        return std::nullopt;
    std::string normalised = NormaliseEmail(email);
    for (auto& e : *entries)
        if (NormaliseEmail(e.user.email) == normalised)
            return e.user;
    return std::nullopt;
}

std::vector<User> UserStore::Users() const {
    // A file that cannot be read lists no one, as it lets no one sign in.
    std::vector<User> out;
    for (auto& e : Load().value_or(std::vector<Entry>{}))
        out.push_back(e.user);
    return out;
}

} // namespace host::cloud
