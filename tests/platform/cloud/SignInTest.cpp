/*
 * Tests sign-in by e-mail address against the users file, and the rules for adding to that file.
 * The fixture adds one user through the back end's user store. The tests then either sign in
 * through the asynchronous call, which needs the runtime to be stepped before it finishes, or work
 * on the store and look at the file's text. Refusals come back in two ways: as a faulted task from
 * sign-in, and as an error text in the result of AddUser.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "CloudTestFolder.hpp"
#include "cloud/CloudErrors.hpp"
#include "cloud/FolderBackend.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"

using namespace cloudtest;
using namespace host::cloud;

namespace {

const std::string Password = "correct horse 42";

class SignIn : public ::testing::Test {
protected:
    void SetUp() override {
        backend = FolderBackend::Create(folder.Path());
        auto added = backend->Users().AddUser("Dev@Example.org ", Password);
        ASSERT_TRUE(added) << added.error;
        user = *added;
    }
    CloudTestFolder folder;
    host::Runtime rt;
    std::shared_ptr<FolderBackend> backend;
    User user;
};

TEST_F(SignIn, TheRightPasswordSignsTheUserIn) {
    EXPECT_EQ(user.email, "dev@example.org");
    EXPECT_EQ(user.uid.size(), 28u);
    auto signIn = backend->SignInWithEmailAndPasswordAsync("DEV@example.org", Password);
    EXPECT_FALSE(signIn.IsDone());
    User signedIn = Await(rt, signIn);
    EXPECT_EQ(signedIn.uid, user.uid);
    ASSERT_TRUE(backend->CurrentUser());
    EXPECT_EQ(backend->CurrentUser()->email, "dev@example.org");
    backend->SignOut();
    EXPECT_FALSE(backend->CurrentUser());
}

TEST_F(SignIn, AWrongPasswordAnUnknownAddressAndOfflineAreRefused) {
    host::LogCapture log;
    // Password.c_str() gives the third pair the same type as the other two; a braced list in a
    // range-for needs one type throughout.
    for (auto [email, password] : {std::pair{"dev@example.org", "correct horse 43"}, std::pair{"dev@example.org", ""},
                                   std::pair{"nobody@example.org", Password.c_str()}}) {
        SCOPED_TRACE(email);
        auto signIn = backend->SignInWithEmailAndPasswordAsync(email, password);
        ASSERT_TRUE(FailsWith<CloudAuthError>(rt, signIn));
        // The text is the same for a wrong password and an unknown address, so the answer does not
        // tell whether an account exists.
        EXPECT_EQ(signIn.ErrorMessage(), "The e-mail address or the password is wrong.");
        EXPECT_FALSE(backend->CurrentUser());
    }
    backend->SetOnline(false);
    EXPECT_TRUE(FailsWith<CloudOfflineError>(rt, backend->SignInWithEmailAndPasswordAsync(user.email, Password)));
    EXPECT_FALSE(backend->CurrentUser());
    EXPECT_FALSE(log.Contains(Password)) << log.Dump();
}

TEST_F(SignIn, TheUsersFileHoldsSaltedHashesAndNoPassword) {
    auto added = backend->Users().AddUser("second@example.org", Password);
    ASSERT_TRUE(added) << added.error;
    auto text = host::files::ReadAll(folder.File("users.json"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find(Password), std::string::npos);
    auto doc = nlohmann::json::parse(*text);
    ASSERT_EQ(doc["users"].size(), 2u);
    std::string first = doc["users"][0]["passwordHash"], second = doc["users"][1]["passwordHash"];
    // With position 0, rfind can match only at the start, so this is a prefix test; the prefix
    // marks the hash as Argon2id.
    EXPECT_EQ(first.rfind("$argon2id$", 0), 0u);
    EXPECT_NE(first, second) << "the same password gets a different salt";
    EXPECT_TRUE(backend->Users().Verify("second@example.org", Password));
    // The owner may read and write, and nobody else has any right: mode 0600.
    EXPECT_EQ(fs::status(folder.File("users.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SignIn, AddingAUserRefusesBadInputAndWritesNothing) {
    auto before = host::files::ReadAll(folder.File("users.json"));
    struct Case {
        const char* email;
        std::string password;
        const char* error;
    };
    for (const Case& c :
         {Case{"not-an-address", Password, "'not-an-address' is not an e-mail address."},
          Case{"a@b", Password, "'a@b' is not an e-mail address."},
          Case{"x y@example.org", Password, "'x y@example.org' is not an e-mail address."},
          Case{"new@example.org", "12345", "The password must be at least 6 characters long."},
          Case{"new@example.org", std::string(1025, 'p'), "The password must be at most 1024 characters long."},
          Case{"DEV@EXAMPLE.ORG", Password, "A user with the e-mail address dev@example.org exists already."},
          Case{"dev\xFF@example.org", Password, "The e-mail address is not valid UTF-8."},
          Case{"\xC3@example.org", Password, "The e-mail address is not valid UTF-8."}}) {
        SCOPED_TRACE(c.email);
        auto added = backend->Users().AddUser(c.email, c.password);
        EXPECT_FALSE(added);
        EXPECT_EQ(added.error, c.error);
    }
    EXPECT_EQ(host::files::ReadAll(folder.File("users.json")), before);

    // The address is 1,048,576 characters long, yet the error must stay below 300.
    auto huge = backend->Users().AddUser(std::string(1 << 20, 'a'), Password);
    EXPECT_FALSE(huge);
    EXPECT_LT(huge.error.size(), 300u) << "a huge address is quoted in part";

    // This is valid JSON of the wrong shape, as users is a number and not a list. Adding fails,
    // and even the right password no longer verifies.
    folder.Write("users.json", "{\"users\": 3}");
    auto damaged = backend->Users().AddUser("new@example.org", Password);
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.error.find("is not a users file"), std::string::npos) << damaged.error;
    EXPECT_FALSE(backend->Users().Verify("dev@example.org", Password));
}

TEST_F(SignIn, AWriterThatCannotTakeTheLockFailsAndWritesNothing) {
    auto before = host::files::ReadAll(folder.File("users.json"));
    // A flock belongs to the open file description, so this separate open conflicts with the
    // store's own even inside one process. O_CREAT covers the case that the lock file does not
    // exist yet.
    int holder = ::open(backend->Users().LockFilePath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    UserStore users(folder.File("users.json"));
    // With no waiting time the add gives up at once instead of waiting for the holder.
    users.SetLockTimeout(std::chrono::milliseconds(0));
    auto locked = users.AddUser("new@example.org", Password);
    EXPECT_FALSE(locked);
    EXPECT_EQ(locked.error, "Another writer holds the lock file '" + users.LockFilePath() + "'; try again later.");
    EXPECT_EQ(host::files::ReadAll(folder.File("users.json")), before);
    ::close(holder);
    // Closing the descriptor released the lock, and the same store can write without being
    // rebuilt.
    auto added = users.AddUser("new@example.org", Password);
    EXPECT_TRUE(added) << added.error;
}

} // namespace
