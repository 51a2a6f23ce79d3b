/*
 * Runs animators and directors on assets loaded from a real folder on disk, which the fixture
 * writes anew before a test and deletes after it. Scenes refer to those assets by relative path;
 * once a scene is built, the tests request plays or triggers, step the runtime and look at the
 * current state. The loader is also called directly with bad paths and bad contents to compare its
 * reasons for refusing. Requests wait for a step, so a test that reads the state straight after
 * Play still sees the old one.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../HostTestComponents.hpp"
#include "animation/AnimationAssets.hpp"
#include "animation/Animator.hpp"
#include "animation/PlayableDirector.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"

using namespace host;
namespace fs = std::filesystem;

namespace {

// A transition under "triggers" needs no separate parameter declaration. "Jump" is listed before
// "Dive", which decides the order in which they fire when both are set.
const char* kFrog = R"({"layers": [{"name": "Base Layer", "defaultState": "Idle",
  "states": [{"name": "Idle", "length": 1}, {"name": "Hop", "length": 0.5, "next": "Idle"},
             {"name": "Splash", "length": 0.25, "next": "Idle"}],
  "triggers": [{"trigger": "Jump", "from": "Idle", "to": "Hop"}, {"trigger": "Dive", "to": "Splash"}]}]})";

// A title folder (with the test's process id) holding the frog's controller and a timeline.
class AnimationTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // With the process id in the name, two test processes running at once do not delete each
        // other's files.
        folder = fs::temp_directory_path() / ("orlind-animation-" + std::to_string(getpid()));
        // Clears what an aborted run may have left under the same process id; a leftover "linked"
        // would make create_symlink throw.
        fs::remove_all(folder);
        fs::create_directories(folder / "anim");
        Write("anim/Frog.controller.json", kFrog);
        Write("anim/Wave.timeline.json", R"({"duration": 0.5})");
        AnimationAssets::SetTitleFolder(folder.string());
    }
    void TearDown() override {
        HostTest::TearDown();
        fs::remove_all(folder);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }
    std::string Current(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

    fs::path folder;
};

TEST_F(AnimationTest, PlayAndTriggersTakeEffectAtTheNextUpdateAndStatesGoOnAfterTheirLength) {
    SceneBuilder b("Pond");
    auto& frog = b.Add<Animator>(b.Object("Frog"), {{"controller", {{"asset", "anim/Frog.controller.json"}}}});
    b.Build();
    EXPECT_EQ(Current(frog), "Idle");
    frog.Play("Hop");
    EXPECT_EQ(Current(frog), "Idle");
    runtime->Step();
    EXPECT_TRUE(frog.GetCurrentAnimatorStateInfo(0).IsName("Hop"));
    EXPECT_EQ(frog.GetCurrentAnimatorStateInfo(0).fullPathHash, AnimatorController::FullPathHash("Base Layer", "Hop"));
    EXPECT_NE(AnimatorController::FullPathHash("Base Layer", "Hop"),
              AnimatorController::FullPathHash("Base Layer", "Idle"));
    // Hop is 0.5 s long, so this brings it to its end and on to its "next", Idle.
    runtime->StepSeconds(0.5);
    EXPECT_EQ(Current(frog), "Idle");

    // "Jump" leads only from Idle, "Dive" from any state; one transition a step, and a trigger that none
    // took stays set for the next.
    frog.SetTrigger("Dive");
    // Both triggers are set while Idle is current. The first step takes Jump, from Idle to Hop;
    // Dive is still set and takes the second step, from Hop to Splash.
    frog.SetTrigger("Jump");
    runtime->Step();
    EXPECT_EQ(Current(frog), "Hop");
    runtime->Step();
    EXPECT_EQ(Current(frog), "Splash");

    // Switched off it stands still; switched on it starts again at the default state.
    frog.SetEnabled(false);
    // Splash lasts 0.25 s, so a running animator would have gone back to Idle within this second.
    runtime->StepSeconds(1);
    EXPECT_EQ(Current(frog), "Splash");
    // The return to Idle shows at once, without a step in between, unlike the effect of Play.
    frog.SetEnabled(true);
    EXPECT_EQ(Current(frog), "Idle");
}

TEST_F(AnimationTest, ADirectorPlaysItsTimelineToTheEndAndRewinds) {
    SceneBuilder b("Pond");
    auto& wave = b.Add<PlayableDirector>(b.Object("Wave"), {{"playableAsset", {{"asset", "anim/Wave.timeline.json"}}}});
    b.Build();
    EXPECT_DOUBLE_EQ(wave.Duration(), 0.5);
    wave.Play();
    EXPECT_TRUE(wave.IsPlaying());
    runtime->StepSeconds(0.25);
    EXPECT_TRUE(wave.IsPlaying());
    EXPECT_NEAR(wave.Time(), 0.25, 1e-6);
    // The time reaches 0.25 + 0.3 = 0.55 s, past the end at 0.5, and the director stops without a
    // call to Stop.
    runtime->StepSeconds(0.3);
    EXPECT_FALSE(wave.IsPlaying());
    wave.Play();
    runtime->Step();
    // Called in mid-play, one frame after Play, so it has to both stop the director and set its
    // time back to 0.
    wave.Rewind();
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_EQ(wave.Time(), 0);
}

TEST_F(AnimationTest, BadControllersAndPathsOutsideTheTitleAreRefusedWithTheirReason) {
    // The link leads to a folder inside the title, so the refusal is for the link itself and not
    // for where it ends.
    fs::create_symlink(folder / "anim", folder / "linked");
    Write("deep.json", std::string(20, '[') + std::string(20, ']'));
    Write("bad-next.json", R"({"layers": [{"states": [{"name": "A", "length": 1, "next": "B"}]}]})");
    Write("no-length.json", R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})");
    Write("twice.json", R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})");
    Write("huge.json", R"({"layers": [{"states": [{"name": "A", "length": 1e308}]}]})");
    // The byte 0xFF does not occur in valid UTF-8, so the text fails before its layers matter.
    Write("bad-utf8.json", "{\"layers\": [{\"name\": \"\xff\"}]}");
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {
        {"../x.json", "leads out of the title's folder"},
        {"/etc/passwd", "is not a relative asset path"},
        {"linked/Frog.controller.json", "goes through a link"},
        {"missing.json", "was not found"},
        {"deep.json", "could not be read"},
        {"bad-next.json", "goes on to 'B', which is not a state"},
        {"no-length.json", "needs a length above 0"},
        {"twice.json", "the name of another state"},
        {"huge.json", "could not be read"},
        {"bad-utf8.json", "could not be read"},
    };
    for (auto& c : cases) {
        try {
            AnimationAssets::LoadController(c.path);
            // Reached when nothing was thrown, so a file that loads by mistake fails the test too.
            ADD_FAILURE() << c.path << " was loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.path << ": " << e.what();
        }
    }

    // In a scene, an animator whose controller is refused is logged and has no states.
    LogCapture log;
    // The refusal does not escape from Build as an exception but ends in the log. Play and the
    // state query still work on the animator without states, which reports an empty name.
    SceneBuilder b("Pond");
    auto& frog = b.Add<Animator>(b.Object("Frog"), {{"controller", {{"asset", "../Frog.controller.json"}}}});
    b.Build();
    frog.Play("Hop");
    runtime->Step();
    EXPECT_EQ(Current(frog), "");
    EXPECT_TRUE(log.Contains("Animator on 'Frog': The animator controller '../Frog.controller.json' leads out of "
                             "the title's folder."));
}

// "Test.Recording" is registered in StateMachineTest.cpp, so this test must be linked with it. The
// behaviours are asked for while the object is still inactive. The same pointer has to come back
// once the object is shown, or code that kept the first one would hold a behaviour the animator no
// longer uses.
TEST_F(AnimationTest, AnAnimatorOnAnInactiveObjectHasItsBehavioursWhenAskedAndKeepsThemWhenShown) {
    Write("anim/Bud.controller.json",
          R"({"layers": [{"states": [{"name": "Bud", "behaviours": ["Test.Recording"]}]}]})");
    SceneBuilder b("Pond");
    auto& hidden = b.Object("Hidden", nullptr, false);
    auto& bud = b.Add<Animator>(hidden, {{"controller", {{"asset", "anim/Bud.controller.json"}}}});
    b.Build();
    auto behaviours = bud.GetBehaviours<StateMachineBehaviour>();
    ASSERT_EQ(behaviours.size(), 1u);
    EXPECT_EQ(behaviours[0]->Name(), "Bud(Clone)");
    hidden.SetActive(true);
    EXPECT_EQ(bud.GetBehaviours<StateMachineBehaviour>()[0], behaviours[0]);
}

} // namespace
