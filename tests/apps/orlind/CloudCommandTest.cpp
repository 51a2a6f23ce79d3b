/*
 * Runs the cloud command in-process on string streams and checks its exit status, its messages and
 * the accounts it leaves behind. Each test works in its own temporary folder, passed with --cloud.
 * The accounts are read back through a separate UserStore on users.json in that folder, so the
 * checks see what reached the disk and not what the command held in memory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "apps/orlind/Commands.hpp"
#include "cloud/UserStore.hpp"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The password goes in as a line of input, not as an argument, so the input passed here must end
// in a newline as typed text would.
Result Cloud(std::vector<std::string> args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunCloudCommand(args, in, out, err);
    return {status, out.str(), err.str()};
}

class CloudCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // in them; afterwards the string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "orlind-cloud-command-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::vector<host::cloud::User> Users() const {
        return host::cloud::UserStore((fs::path(folder) / "users.json").string()).Users();
    }
    std::string folder;
};

TEST_F(CloudCommand, AddUserRefusesAnAddressThatIsNotUtf8Clearly) {
    // The byte FF never occurs in valid UTF-8. The hex escape ends at the @ sign, which is not a
    // hex digit.
    auto r = Cloud({"add-user", "--email", "dev\xFF@example.org", "--cloud", folder}, "secret password\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orlind cloud add-user: The e-mail address is not valid UTF-8.\n");
    EXPECT_TRUE(Users().empty());
}

TEST_F(CloudCommand, TenAddUserRunsAtOnceKeepEveryAccount) {
    constexpr int Writers = 10;
    // Sized before the threads start: each thread writes only its own element and the vector never
    // reallocates under them.
    std::vector<Result> results(Writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < Writers; ++i)
        threads.emplace_back([&, i] {
            results[i] = Cloud({"add-user", "--email", "user" + std::to_string(i) + "@example.org", "--cloud", folder},
                               "secret password " + std::to_string(i) + "\n");
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < Writers; ++i)
        EXPECT_EQ(results[i].status, 0) << results[i].err;
    // The addresses are distinct, so an account lost when two runs overwrite each other's file
    // would leave fewer than ten in the set.
    std::set<std::string> emails;
    for (auto& u : Users())
        emails.insert(u.email);
    EXPECT_EQ(emails.size(), size_t{Writers});
    host::cloud::UserStore store((fs::path(folder) / "users.json").string());
    // The stored password has no trailing newline, although the input line of run 7 ended in one.
    EXPECT_TRUE(store.Verify("user7@example.org", "secret password 7"));
}

} // namespace
