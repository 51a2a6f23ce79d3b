// `dump screen` and `expect text`: the labels and buttons a reader sees, with their rectangles in pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../../platform/HostTestComponents.hpp"
#include "../../platform/text/DejaVuFaces.hpp"
#include "apps/orlind/ScreenScript.hpp"
#include "apps/orlind/ScriptRunner.hpp"
#include "device/Device.hpp"
#include "render/FontLibrary.hpp"

namespace {

// Loads a small scene of one canvas and runs scripts against it, keeping what they print. The
// scene pairs each thing a reader can see or press with one they cannot: a shown label and an
// inactive one, a working button and one that is not interactable.
class ScreenScript : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The expected texts depend on these settings: the dump prints the screen size and safe
        // area, and the font faces decide where the title wraps.
        host::Device::SetScreen(800, 600);
        host::Device::SetSafeArea({40, 0, 720, 600});
        host::FontLibrary::SetFolder(texttest::kFaceFolder);
        // Title and Read have their anchors and pivot at zero, so anchoredPosition and sizeDelta
        // are the very numbers the dump prints, such as 100 400 300 150 for the title.
        AddScene("Shelf", R"([
          {"id": 1, "name": "Canvas", "components": [
            {"id": 2, "type": "Host.RectTransform"},
            {"id": 3, "type": "Host.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}]},
          {"id": 10, "name": "Title", "parent": 1, "components": [
            {"id": 11, "type": "Host.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 400], "sizeDelta": [300, 150]}},
            {"id": 12, "type": "Host.RichTextLabel", "fields": {"text": "Twinkle twinkle <b>little</b> star", "fontSize": 40}}]},
          {"id": 20, "name": "Read", "parent": 1, "components": [
            {"id": 21, "type": "Host.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
              "anchoredPosition": [100, 100], "sizeDelta": [200, 80]}},
            {"id": 22, "type": "Host.Image"},
            {"id": 23, "type": "Host.Button"}]},
          {"id": 30, "name": "Locked", "parent": 1, "components": [
            {"id": 31, "type": "Host.RectTransform"},
            {"id": 32, "type": "Host.Image"},
            {"id": 33, "type": "Host.Button", "fields": {"interactable": false}}]},
          {"id": 40, "name": "Hidden", "parent": 1, "active": false, "components": [
            {"id": 41, "type": "Host.RectTransform"},
            {"id": 42, "type": "Host.RichTextLabel", "fields": {"text": "not shown"}}]}
        ])");
        Load("Shelf");
    }
    // Returns the script's status: 0 when it passes, 1 when an expectation or action fails, 2 when
    // a command is malformed. Both streams are emptied first, so a test that runs several scripts
    // reads only the latest output. Each call makes a new runner, so line numbers in errors start
    // at 1 again, but the scene stays the same within a test.
    int Run(const std::string& script) {
        out.str({});
        err.str({});
        ScriptRunner runner("orlind", *runtime, out, err);
        // The screen commands are added before the run, since the script's words are looked up
        // while it runs.
        runner.AddCommands(ScreenScriptCommands(runner));
        std::istringstream in(script);
        return runner.Run(in);
    }
    std::ostringstream out, err;
};

TEST_F(ScreenScript, DumpListsTheShownLabelsAndInteractableButtons) {
    ASSERT_EQ(Run("dump screen\n"), 0) << err.str();
    // The title comes out as it is wrapped in its 300 pixel box, without the bold tags, and each
    // line break is printed as a backslash and an n to keep the label on one line.
    const std::string dump = out.str();
    EXPECT_NE(dump.find("screen none\nsafe area 40 0 720 600 of 800x600\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("label \"Canvas/Title\" 100 400 300 150 \"Twinkle\\ntwinkle little\\nstar\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("button \"Canvas/Read\" 100 100 200 80\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Locked"), std::string::npos) << "a button that cannot be pressed is not listed";
    EXPECT_EQ(dump.find("not shown"), std::string::npos) << "an inactive label is not listed";
}

TEST_F(ScreenScript, ExpectTextChecksTheTextAsLaidOut) {
    // The second row gives the text as authored, with spaces where the layout breaks the line, and
    // so fails. The last row leaves out the text, which is a malformed command with status 2, not
    // a failed expectation.
    struct Case {
        std::string script;
        int status;
        std::string error;
    } cases[] = {
        {"expect text \"Canvas/Title\" \"Twinkle\\ntwinkle little\\nstar\"\n", 0, ""},
        {"expect text \"Canvas/Title\" \"Twinkle twinkle little star\"\n", 1,
         "orlind: line 1: expect text \"Canvas/Title\" failed: the label shows \"Twinkle\\ntwinkle little\\nstar\"."},
        {"expect text \"Canvas/Read\" \"Read\"\n", 1,
         "orlind: line 1: expect text \"Canvas/Read\" failed: the object has no label."},
        {"expect text \"Canvas/Nowhere\" \"x\"\n", 1,
         "orlind: line 1: expect text \"Canvas/Nowhere\" failed: no active object has that path."},
        {"expect text \"Canvas/Title\"\n", 2, "expect text needs a label's path and its text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

// A pattern names the object whatever the layout around it is called; inactive objects stay out of reach.
TEST_F(ScreenScript, PathsMayBePatterns) {
    const std::string title = "\"Twinkle\\ntwinkle little\\nstar\"";
    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"Canvas/T*", true},    {"*/Title", true},         {"**/Title", true},  {"**/**/Canvas/**/Title", true},
        {"Tit*", true},         {"Canvas/*/Title", false}, {"*/Hidden", false}, {"Canvas/Title/**", true},
        {"Canvas/*itl*", true}, {"C*/Tx*", false},
    };
    for (const auto& c : cases) {
        // The hidden label is asked for with its own text, so that the failure comes from its
        // being inactive and not from a text that differs.
        const std::string label = c.path.find("Hidden") != std::string::npos ? "\"not shown\"" : title;
        EXPECT_EQ(Run("expect text \"" + c.path + "\" " + label + "\n"), c.found ? 0 : 1) << c.path << err.str();
    }
    // A pattern of many `**` costs its length times the path's, not a search over every split of the path.
    std::string many;
    // Only Canvas stands before Title in the path, so at least 1999 of the 2000 `**` parts must
    // match nothing.
    for (int i = 0; i < 2000; ++i)
        many += "**/";
    EXPECT_EQ(Run("expect text \"" + many + "Title\" " + title + "\n"), 0) << err.str();
    // The command is well formed, so with no cover in this scene it fails with status 1, not 2.
    EXPECT_EQ(Run("tap cover \"lantern-walk\"\n"), 1);
    EXPECT_NE(err.str().find("line 1: tap cover \"lantern-walk\" failed: no cover of that title is shown."),
              std::string::npos)
        << err.str();
}

} // namespace
