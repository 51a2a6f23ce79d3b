// `orlind run` scripts: taps reach the interface's buttons, `expect screen` checks the screen that shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../../platform/HostTestComponents.hpp"
#include "app/ui/screenframework/GoToScreenButton.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "apps/orlind/AppScript.hpp"
#include "apps/orlind/ScriptRunner.hpp"
#include "device/Device.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/InputField.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/ScrollRect.hpp"

using namespace Orlind::App::Screens;

namespace {

// Hands the concrete class on to Screen, so each screen type gets an Instance() of its own. The
// hooks are empty because these tests only ask which screen shows.
template <class T> class PlainScreen : public Screen<T> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};
class HomeScreen : public PlainScreen<HomeScreen> {};
class OtherScreen : public PlainScreen<OtherScreen> {};
// These names are the "type" strings in the scene text below, so the two must change together.
// Each target screen makes GoToScreenButton a separate class, which needs a name of its own.
HOST_REGISTER_COMPONENT(HomeScreen, "HomeScreen");
HOST_REGISTER_COMPONENT(OtherScreen, "OtherScreen");
HOST_REGISTER_COMPONENT(GoToScreenButton<HomeScreen>, "Test.GoToHomeScreenButton");
HOST_REGISTER_COMPONENT(GoToScreenButton<OtherScreen>, "Test.GoToOtherScreenButton");

// A screen's root and its button, centred, 200 by 100.
std::string ScreenObjects(int id, const std::string& name, const std::string& type, const std::string& buttonName,
                          const std::string& buttonType, bool first) {
    // Ids are offsets from the screen's first id: 0 to 5 for the root and its components, 10 to 14
    // for the button. Callers must leave at least 15 between two screens, as 100 and 200 do.
    auto n = [id](int k) { return std::to_string(id + k); };
    // The names go into the JSON unescaped, so they must not contain quotes or backslashes. Parent
    // 1 is the canvas, which the surrounding scene has to define.
    return R"({"id": )" + n(0) + R"(, "name": ")" + name + R"(", "parent": 1, "components": [
        {"id": )" +
           n(1) + R"(, "type": "Host.RectTransform"},)" +
           (first ? R"({"id": )" + n(2) + R"(, "type": "FirstScreen"},)" : "") + R"(
        {"id": )" +
           n(3) + R"(, "type": ")" + type + R"("},
        {"id": )" +
           n(4) + R"(, "type": "ScreenController", "fields": {"ownedScreen": {"ref": )" + n(3) + R"(}}},
        {"id": )" +
           n(5) + R"(, "type": "AppScreenController"}]},
      {"id": )" +
           n(10) + R"(, "name": ")" + buttonName + R"(", "parent": )" + n(0) + R"(, "components": [
        {"id": )" +
           n(11) + R"(, "type": "Host.RectTransform", "fields": {"sizeDelta": [200, 100]}},
        {"id": )" +
           n(12) + R"(, "type": "Host.Image"},
        {"id": )" +
           n(13) + R"(, "type": "Host.Button"},
        {"id": )" +
           n(14) + R"(, "type": ")" + buttonType + R"("}]})";
}

class AppScript : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // On 800 by 600 the centre is 400, 300, where both screens have their centred button; the
        // scripts that tap by coordinates depend on this size.
        host::Device::SetScreen(800, 600);
        AddScene("TestScreens",
                 R"([
          {"id": 1, "name": "Canvas", "components": [
            {"id": 2, "type": "Host.RectTransform"},
            {"id": 3, "type": "Host.Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
            {"id": 4, "type": "Host.GraphicRaycaster"}]},
          {"id": 5, "name": "EventSystem", "components": [{"id": 6, "type": "Host.EventSystem"}]},)" +
                     ScreenObjects(100, "Home", "HomeScreen", "ToOther", "Test.GoToOtherScreenButton", true) + "," +
                     ScreenObjects(200, "Other", "OtherScreen", "ToHome", "Test.GoToHomeScreenButton", false) +
                     R"(,
          {"id": 300, "name": "Curtain", "parent": 1, "components": [
            {"id": 301, "type": "Host.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
            {"id": 302, "type": "Host.Image", "enabled": false, "fields": {"color": [0, 0, 0, 1]}},
            {"id": 303, "type": "Transition", "fields": {"image": {"ref": 302}}}]}
        ])");
        Load("TestScreens");
        // Going to the first screen sets the curtain moving, which is why scripts that tap, drag
        // or type start with a wait of 0.7 seconds.
        HomeScreen::Instance()->GoTo();
    }
    // Empties both streams, so the checks after a run see only that run's output. The runner is
    // new each time but the runtime is not: the curtain, the selected field and the mouse position
    // carry over to the next call. The result is 0 for success, 1 for a command that failed and 2
    // for a malformed one.
    int Run(const std::string& script) {
        out.str({});
        err.str({});
        ScriptRunner runner("orlind", *runtime, out, err);
        // The commands have to be added before the script runs, or the runner would not know tap,
        // expect and the rest.
        runner.AddCommands(AppScriptCommands(runner));
        std::istringstream in(script);
        return runner.Run(in);
    }
    std::ostringstream out, err;
};

TEST_F(AppScript, TapsMoveBetweenTwoScreensCheckedWithExpectScreen) {
    // Covers both ways to tap, by object path and by screen point, and both names a screen answers
    // to: its type, "HomeScreen", and its object, "Home".
    EXPECT_EQ(Run(R"(wait 0.7
expect screen "HomeScreen"
tap "Canvas/Home/ToOther"
wait 0.6
expect screen "OtherScreen"
tap 400 300
wait 0.6
expect screen "Home"
)"),
              0)
        << err.str();
    EXPECT_NE(out.str().find("> tap \"Canvas/Home/ToOther\""), std::string::npos) << "each line is echoed";
}

// A list in the corner of the screen, 200 by 200, taller content hanging from its top: a drag and the wheel
// reach it through the event system, as a tap reaches a button.
TEST_F(AppScript, DragAndScrollMoveAListOnTheScreen) {
    host::SceneBuilder b("List");
    auto& canvas = b.Object("ListCanvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    b.Add<host::GraphicRaycaster>(canvas);
    auto& list = b.Object("List", &canvas);
    // Centred on 650, 450 and 200 wide and high, the list covers x from 550 to 750 and y from 350
    // to 550, so both ends of the drag below lie inside it.
    b.Add<host::RectTransform>(
        list,
        {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {650, 450}}, {"sizeDelta", {200, 200}}});
    b.Add<host::Image>(list);
    auto& items = b.Object("Items", &list);
    auto& content = b.Add<host::RectTransform>(
        items, {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {200, 2000}}});
    // Without inertia the list stops with the finger, so its position can be compared exactly. At
    // a sensitivity of 10, one wheel step moves it by 10 pixels.
    auto& scroll = b.Add<host::ScrollRect>(
        list, {{"horizontal", false}, {"inertia", false}, {"movementType", "Clamped"}, {"scrollSensitivity", 10}});
    scroll.content = host::Ref<host::RectTransform>(&content);
    b.Build();
    runtime->Step();
    EXPECT_EQ(Run("wait 0.7\ndrag 650 400 650 500 0.1\n"), 0) << err.str(); // once the curtain has risen
    const float dragged = content.AnchoredPosition().y;
    EXPECT_GT(dragged, 50) << "pulled up by most of the finger's 100 pixels";
    // Three steps down move the content up by 30 and one step back takes off 10, which leaves the
    // 20 added below. No pointer position is given, so the wheel acts where the drag ended.
    EXPECT_EQ(Run("scroll -3\nscroll 1\n"), 0) << err.str();
    EXPECT_NEAR(content.AnchoredPosition().y, dragged + 20, 1e-3) << "the mouse rests where the finger lifted";
    // A thousand steps would be 10000 pixels, far past the start of the list, so only the clamp
    // can give exactly 0.
    EXPECT_EQ(Run("scroll 1000\n"), 0);
    EXPECT_EQ(content.AnchoredPosition().y, 0) << "clamped at the top";
}

// A field in the top left corner: `type` needs it tapped first, then sends one change a character and frame.
TEST_F(AppScript, TypeSendsOneChangeACharacterIntoTheTappedField) {
    host::SceneBuilder b("Field");
    auto& canvas = b.Object("FieldCanvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    b.Add<host::GraphicRaycaster>(canvas);
    auto& o = b.Object("Search", &canvas);
    // The field covers x from 0 to 200 and y from 525 to 575, with the tap at 100, 550 in its
    // middle.
    b.Add<host::RectTransform>(
        o, {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {100, 550}}, {"sizeDelta", {200, 50}}});
    b.Add<host::Image>(o);
    auto& field = b.Add<host::InputField>(o);
    b.Build();
    // Keeps each text together with its frame number, to show that characters come one by one and
    // not all in one frame.
    std::vector<std::pair<std::string, int>> changes;
    field.onValueChanged.Subscribe(
        [&](const std::string& t) { changes.emplace_back(t, static_cast<int>(host::Clock::FrameCount())); });
    runtime->Step();
    // The command is well formed but has no field to type into, so the status is 1 and not 2.
    EXPECT_EQ(Run("wait 0.7\ntype \"moon\"\n"), 1);
    EXPECT_NE(err.str().find("no input field is selected and focused; tap one first"), std::string::npos) << err.str();
    // No wait is needed here, as the curtain rose during the run before. The text has six
    // characters but ten bytes of UTF-8, so six changes show that a character is never sent in
    // pieces.
    EXPECT_EQ(Run("tap 100 550\ntype \"Måne 🌙\"\n"), 0) << err.str();
    EXPECT_EQ(field.Text(), "Måne 🌙");
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[1].first, "Må");
    EXPECT_EQ(changes[1].second, changes[0].second + 1) << "a character a frame";
    // An unclosed quote makes the line malformed, hence 2.
    EXPECT_EQ(Run("type \"unclosed\n"), 2);
}

// What is typed into a password field goes in whole but never shows: not on the field's label, not in the echo.
TEST_F(AppScript, TypeIntoAPasswordFieldIsMaskedOnTheLabelAndInTheEcho) {
    host::SceneBuilder b("Field");
    auto& canvas = b.Object("FieldCanvas");
    b.Add<host::RectTransform>(canvas);
    b.Add<host::Canvas>(canvas);
    b.Add<host::GraphicRaycaster>(canvas);
    auto& o = b.Object("Password", &canvas);
    b.Add<host::RectTransform>(
        o, {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {100, 550}}, {"sizeDelta", {200, 50}}});
    b.Add<host::Image>(o);
    auto& textObject = b.Object("Text", &o);
    b.Add<host::RectTransform>(textObject);
    // Not a raycast target, so the label cannot take the tap meant for the field beneath it.
    auto& label = b.Add<host::RichTextLabel>(textObject, {{"raycastTarget", false}});
    auto& field = b.Add<host::InputField>(o, {{"contentType", "Password"}, {"textComponent", host::RefTo(&label)}});
    b.Build();
    runtime->Step();
    EXPECT_EQ(Run("wait 0.7\ntap 100 550\ntype \"sé cret\"\n"), 0) << err.str();
    EXPECT_EQ(field.Text(), "sé cret");
    EXPECT_EQ(label.text, "\u2022\u2022\u2022\u2022\u2022\u2022\u2022") << "one mask character a character";
    // Searches for the plain tail of the word, so a leak of that part alone would be noticed too.
    // The echo has eight asterisks against seven bullets on the label, so its mask does not follow
    // the character count.
    EXPECT_EQ(out.str().find("cret"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("> type \"********\""), std::string::npos) << out.str();
}

TEST_F(AppScript, AFailedOrMalformedLineEndsTheRunAndSaysWhy) {
    struct Case {
        const char* script;
        int status;
        // Only a part of the error output has to match, and the empty text of the quit case
        // matches anything; there the status alone counts. It is 0 because quit ends the run
        // before the third line, which would fail.
        const char* error;
    };
    for (Case c : {
             Case{"wait 0.5\nexpect screen \"OtherScreen\"\n", 1,
                  "orlind: line 2: expect screen \"OtherScreen\" failed: the screen is HomeScreen (\"Home\").\n"},
             // The switch waits for the curtain to rise.
             Case{"wait 0.7\ntap \"Canvas/Home/ToOther\"\nexpect screen \"OtherScreen\"\n", 1,
                  "orlind: line 3: expect screen \"OtherScreen\" failed: the screen is HomeScreen (\"Home\").\n"},
             Case{"expect screen\n", 2, "'expect' is not a command of orlind, or its arguments are wrong"},
             Case{"tap 1e99 0\n", 2, "tap needs a screen point"},
             Case{"tap \"Canvas/Curtain\"\nquit\nexpect screen \"Nowhere\"\n", 0, ""},
             Case{"drag 1 2 3 4\n", 2, "drag needs X1 Y1 X2 Y2 T"},
             Case{"drag 1 2 3 x 1\n", 2, "'x' is not a number of pixels or seconds"},
             Case{"drag 1 2 3 4 61\n", 2, "the time must be from 0 to 60 seconds"},
             Case{"scroll\n", 2, "scroll needs the wheel's turn in steps"},
             Case{"scroll 1e9\n", 2, "scroll needs the wheel's turn in steps"},
         }) {
        // All cases share one runtime, so each starts from what the ones before it left. The
        // second sets off a switch to the other screen, so a case that expects HomeScreen has to
        // stand before it.
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

} // namespace

TEST_F(AppScript, AnOpenedAddressIsPrintedAndNothingRuns) {
    std::ostringstream printed;
    // The stream has to be handed over before the address is opened; OpenURL then writes its line
    // there.
    EchoOpenedAddresses(printed);
    host::Device::OpenURL("market://details?id=com.example.books");
    EXPECT_EQ(printed.str(), "Opened address: market://details?id=com.example.books\n");
}
