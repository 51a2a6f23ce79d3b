// `orlind pack` and `orlind play` of a bundle file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "PlayScript.hpp"
#include "files/Files.hpp"
#include "platform/cloud/CloudTestFolder.hpp"

namespace {

using playtest::kSample;

// Packs the sample, plays folder and bundle with the same script, then goes through refusals and a
// bundle that packs but cannot play.
TEST(PackCommand, PacksATitleThatPlaysFromItsBundleAsFromItsFolder) {
    cloudtest::CloudTestFolder dir;
    std::ostringstream out, err;
    std::string bundle = dir.File("out/lantern-walk.bundle");
    ASSERT_EQ(RunPackCommand({kSample, bundle}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Packed bundle \"lantern-walk\": 5 scenes"), std::string::npos) << out.str();

    const std::string script =
        "expect page \"Cover\"\nnext\nwait 2f\ngoto \"Owl Tree\"\nwait 3f\nexpect page \"Owl Tree\"\n";
    // Both transcripts are kept whole and compared, so a page entered a frame earlier or later
    // relative to the script lines would show.
    std::string outputs[2];
    int n = 0;
    for (const std::string& path : {kSample, bundle}) {
        std::istringstream in(script);
        std::ostringstream playOut, playErr;
        EXPECT_EQ(RunPlayCommand({path, "--script", "-"}, in, playOut, playErr), 0) << playErr.str();
        outputs[n++] = playOut.str();
    }
    EXPECT_EQ(outputs[0], outputs[1]);

    // A file name that is not UTF-8 text, and a folder where the bundle file should go.
    dir.Write("odd/Main.scene.json", R"({"name": "Main", "objects": []})");
    // The single byte E9 is not UTF-8 on its own. The error prints it as an escape, so the message
    // itself stays readable text.
    dir.Write("odd/caf\xe9.png", "x");
    // The inner folder makes the target non-empty, so replacing it would destroy something the
    // test can look for later.
    std::filesystem::create_directories(dir.File("taken.bundle/inside"));
    // Status 2 marks a wrong command line, here one argument instead of two; status 1 marks a
    // well-formed request that failed on the files.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    } cases[] = {
        {{kSample}, 2, "a folder and a bundle file are needed"},
        {{dir.File("none"), dir.File("x.bundle")}, 1, "is not a folder"},
        {{dir.File("odd"), dir.File("odd.bundle")}, 1, "holds 'caf\\xe9.png', whose name is not UTF-8 text"},
        {{kSample, dir.File("taken.bundle")}, 1, "Cannot store '" + dir.File("taken.bundle") + "': it is a folder"},
    };
    for (auto& c : cases) {
        std::ostringstream o, e;
        EXPECT_EQ(RunPackCommand(c.args, o, e), c.status);
        EXPECT_NE(e.str().find(c.error), std::string::npos) << e.str();
    }
    // A refused pack must not leave a partial bundle behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("odd.bundle")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.bundle/inside"))) << "the folder is left as it was";
    // A bundle without a book main scene does not play.
    dir.Write("t/Page.scene.json", R"({"name": "Page", "objects": []})");
    // Packing does not ask for a scene named Main; that check comes only when the bundle is
    // played.
    ASSERT_EQ(RunPackCommand({dir.File("t"), dir.File("t.bundle")}, out, err), 0) << err.str();
    std::istringstream in;
    std::ostringstream o, e;
    EXPECT_EQ(RunPlayCommand({dir.File("t.bundle")}, in, o, e), 1);
    EXPECT_NE(e.str().find("holds no book main scene \"Main\""), std::string::npos) << e.str();
}

} // namespace
