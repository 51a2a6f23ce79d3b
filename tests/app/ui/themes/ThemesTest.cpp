// The interface's light and dark looks: the theme system's roles and colours, the dark-mode switch's colour
// pairs and buttons, and the one stored choice both read.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "../../../platform/HostTestComponents.hpp"
#include "app/ui/themes/DarkModeColorChanger.hpp"
#include "app/ui/themes/DarkModeController.hpp"
#include "app/ui/themes/DarkModeSettings.hpp"
#include "app/ui/themes/DarkModeToggle.hpp"
#include "app/ui/themes/StaticAppSettingsAsset.hpp"
#include "app/ui/themes/ThemeController.hpp"
#include "app/ui/themes/ThemeElement.hpp"
#include "app/ui/themes/ThemeToggleButton.hpp"
#include "app/ui/themes/ToggleButton.hpp"
#include "prefs/Prefs.hpp"
#include "render/Camera.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

// Loads small JSON scenes into a test runtime, switches looks by call or button press, and reads
// the colours back from the components. Two separate paths are covered: ThemeController applies a
// theme whose roles colour ThemeElement targets, and DarkModeController drives colour changers
// that hold a light and a dark colour per condition. The paths share one stored integer, so a
// choice made through one can be seen by the other while the look on screen differs. Scenes are
// text, added by name and then loaded; a stored choice has to be written before the load that
// should take it up.
HOSTTEST_REGISTER_COMPONENTS();

namespace {

using namespace Orlind::App;
using namespace Orlind::App::Themes;
using host::Color;

// The same four numbers stand as literals in the scene texts below, so change them together.
// Halves and quarters are exact in binary floating point, which lets the tests compare with
// EXPECT_EQ instead of a tolerance.
const Color kScene{0.5f, 0.25f, 0.75f, 1};

class ThemesTest : public hosttest::HostTest {
protected:
    // Takes the base fixture's options and changes just the resources folder, built from
    // ORLIND_SOURCE_DIR, so the colours expected here come from the app's own theme data.
    host::RuntimeOptions Options() override {
        auto o = HostTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
    static ThemePtr Dark() { return StaticAppSettingsAsset::DarkThemeOrNone(); }
    // The role must exist in the dark theme: TryGetClassData gives null for an unknown one and the
    // result is dereferenced at once. That is why "shadow" is checked against kScene and not
    // through this helper.
    static Color RoleColor(const std::string& role) { return Dark()->TryGetClassData({role})->Color; }

    // The theme controller, then one recoloured element per supported kind of target, each at kScene.
    void LoadThemedScene() {
        // Component ids are the object's id with a digit appended: object 10 gets target 101 and
        // ThemeElement 102, whose "target" refers to 101. Object ids therefore need to stay
        // distinct after the digit is added. The colour field is a parameter because a camera's is
        // called backgroundColor.
        auto element = [](int id, const char* name, const char* type, const char* colourField, const char* role) {
            std::string i = std::to_string(id);
            return R"({"id": )" + i + R"(, "name": ")" + name + R"(", "components": [
                {"id": )" +
                   i + R"(1, "type": ")" + type + R"(", "fields": {")" + colourField +
                   R"(": [0.5, 0.25, 0.75, 1]}},
                {"id": )" +
                   i + R"(2, "type": "Orlind.App.Themes.ThemeElement", "fields": {"target": {"ref": )" + i +
                   R"(1}, "themeElementClass": ")" + role + R"("}}]})";
        };
        // "NoRole" asks for a role the dark theme lacks, so it shows what a failed lookup does to
        // an element that is otherwise set up like the rest.
        AddScene("Themed", "[" + std::string(R"({"id": 1, "name": "Themes", "components": [
                {"id": 2, "type": "Orlind.App.Themes.ThemeController"}]},)") +
                               element(10, "Image", "Host.Image", "color", "background") + "," +
                               element(20, "Vector", "Host.VectorImage", "color", "panel") + "," +
                               element(30, "Label", "Host.RichTextLabel", "color", "text") + "," +
                               element(40, "Camera", "Host.Camera", "backgroundColor", "background") + "," +
                               element(50, "Sprite", "Host.SpriteRenderer", "color", "accent") + "," +
                               element(60, "NoRole", "Host.Image", "color", "shadow") + "]");
        Load("Themed");
    }
    // Reads through the element's own target reference, so a wrongly resolved reference would show
    // up too. Camera and SpriteRenderer are tried first because their colour is a plain field;
    // images, vector images and labels are read as Graphic.
    Color ColourOf(const std::string& name) {
        auto* target = Comp<ThemeElement>(name).target.Get();
        if (auto* camera = dynamic_cast<host::Camera*>(target))
            return camera->backgroundColor;
        if (auto* sprite = dynamic_cast<host::SpriteRenderer*>(target))
            return sprite->color;
        return dynamic_cast<host::Graphic*>(target)->GetColor();
    }
};

TEST_F(ThemesTest, TheDarkThemeRecoloursEveryKindOfTargetByItsRoleAndTheLightLookRestoresTheSceneColours) {
    LoadThemedScene();
    const std::vector<std::pair<std::string, std::string>> roles = {{"Image", "background"},
                                                                    {"Vector", "panel"},
                                                                    {"Label", "text"},
                                                                    {"Camera", "background"},
                                                                    {"Sprite", "accent"}};
    for (auto& [name, role] : roles)
        EXPECT_EQ(ColourOf(name), kScene) << name;

    // No frame is stepped between the toggle and the checks: the recolouring has to happen inside
    // the call.
    ThemeController::Instance().ToggleDarkMode();
    // The stored choice and the shown look are checked separately because they can disagree, as
    // the theme switch test further down arranges on purpose.
    EXPECT_TRUE(DarkModeSettings::DarkmodeEnabled());
    EXPECT_TRUE(ThemeToggleButton::IsDarkModeActive());
    for (auto& [name, role] : roles)
        EXPECT_EQ(ColourOf(name), RoleColor(role)) << name;
    // A role the theme does not hold keeps the scene's colour.
    EXPECT_EQ(ColourOf("NoRole"), kScene);

    ThemeController::Instance().ToggleDarkMode();
    // Looks at the raw integer, since values such as 2 or -1 would also read as light through
    // DarkmodeEnabled().
    EXPECT_EQ(host::Prefs::GetInt(DarkModeSettings::DarkmodeEnabledKey), 0);
    for (auto& [name, role] : roles)
        EXPECT_EQ(ColourOf(name), kScene) << name;
}

TEST_F(ThemesTest, TheFirstEntryOfARoleWinsAndTheSameDataIsNotWrittenTwice) {
    LoadThemedScene();
    // Both entries are for "background" but differ in object and colour. Comparing the pointers
    // shows which entry was found, and red against green shows which one was written.
    auto first = std::make_shared<ThemeElementClassData>(ThemeElementClassData{{1, 0, 0, 1}});
    auto second = std::make_shared<ThemeElementClassData>(ThemeElementClassData{{0, 1, 0, 1}});
    auto theme = std::make_shared<Theme>();
    theme->SetClasses({{{"background"}, first}, {{"background"}, second}});
    EXPECT_EQ(theme->TryGetClassData({"background"}), first);
    EXPECT_EQ(theme->TryGetClassData({"text"}), nullptr);

    auto& element = Comp<ThemeElement>("Image");
    // Applies a hand-built theme straight to one element, past the controller, so the other
    // elements and the stored choice play no part.
    element.Apply(theme);
    EXPECT_EQ(ColourOf("Image"), first->Color);
    // Someone else colours the image; the same data applied again leaves it alone.
    Comp<host::Image>("Image").SetColor({0, 0, 1, 1});
    element.Apply(theme);
    EXPECT_EQ(ColourOf("Image"), (Color{0, 0, 1, 1}));
    // A null theme stands for the light look. The element goes back to the colour it had before
    // the theme, kScene, and not to the blue written in between.
    element.Apply(nullptr);
    EXPECT_EQ(ColourOf("Image"), kScene);
}

TEST_F(ThemesTest, OnlyImagesVectorImagesLabelsCamerasAndSpriteRenderersCanBeThemed) {
    AddScene("Raw", R"([{"id": 1, "name": "Raw", "components": [{"id": 2, "type": "Host.RawImage"}]}])");
    Load("Raw");
    auto* raw = Obj("Raw").GetComponent<host::RawImage>();
    EXPECT_THROW(ThemeElementClassData::FromComponent(raw), std::out_of_range);
    // A missing component is refused with the same exception as an unsupported type, so callers
    // have one case to handle.
    EXPECT_THROW(ThemeElementClassData::FromComponent(nullptr), std::out_of_range);
    EXPECT_THROW(ThemeElementClassData::WriteColor(raw, {}), std::out_of_range);
}

TEST_F(ThemesTest, TheStoredChoiceIsDarkExactlyWhenItIsOne) {
    struct Case {
        std::optional<int> stored;
        bool dark;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
        // Clears what the case before stored; without it the result for an absent key would depend
        // on the order of the cases.
        host::Prefs::DeleteAll();
        if (c.stored)
            host::Prefs::SetInt(DarkModeSettings::DarkmodeEnabledKey, *c.stored);
        // The 99 is just the label printed for the case with no stored value; it is never stored.
        EXPECT_EQ(DarkModeSettings::DarkmodeEnabled(), c.dark) << c.stored.value_or(99);
    }
    EXPECT_FALSE(DarkModeSettings::OSHasDarkmodeSetting());
}

TEST_F(ThemesTest, AStoredDarkChoiceReachesElementsEnabledBeforeTheController) {
    host::Prefs::SetInt(DarkModeSettings::DarkmodeEnabledKey, 1);
    // The element comes first in the scene, so it is enabled before the controller takes up the choice.
    AddScene("Late", R"([
      {"id": 10, "name": "Image", "components": [
        {"id": 11, "type": "Host.Image", "fields": {"color": [0.5, 0.25, 0.75, 1]}},
        {"id": 12, "type": "Orlind.App.Themes.ThemeElement", "fields": {"target": {"ref": 11}, "themeElementClass": "background"}}]},
      {"id": 1, "name": "Themes", "components": [{"id": 2, "type": "Orlind.App.Themes.ThemeController"}]}])");
    Load("Late");
    // Compares with what DarkThemeOrNone() returns now, so the controller must have taken up the
    // stored 1 during the load, without a toggle or a stepped frame.
    EXPECT_EQ(ThemeController::Instance().ActiveTheme(), Dark());
    EXPECT_EQ(ColourOf("Image"), RoleColor("background"));
}

TEST_F(ThemesTest, WithoutADarkThemeTheLightLookNeverReadsAsDark) {
    AddScene("Controller", R"([{"id": 1, "name": "Themes", "components": [
        {"id": 2, "type": "Orlind.App.Themes.ThemeController"}]}])");
    Load("Controller");
    // With an empty settings asset there is no dark theme, and the light look's active theme is
    // null as well. Comparing the two directly would match null with null and report dark.
    StaticAppSettingsAsset::SetInstance(std::make_shared<StaticAppSettingsAsset>());
    EXPECT_FALSE(ThemeController::IsDarkModeActive());
    EXPECT_EQ(ThemeController::GetThemeIndex(nullptr), 0);
    // Drops the empty asset so that the next lookup finds the app's real one again: Dark() on the
    // following line has to give a theme for index 1 to come out.
    StaticAppSettingsAsset::SetInstance(nullptr);
    EXPECT_EQ(ThemeController::GetThemeIndex(Dark()), 1);
    EXPECT_EQ(ThemeController::GetThemeIndex(nullptr), 0);
}

// A theme switch beside a ToggleButton, with both buttons of its two objects.
const char* kThemeSwitch = R"([
  {"id": 1, "name": "Themes", "components": [{"id": 2, "type": "Orlind.App.Themes.ThemeController"}]},
  {"id": 10, "name": "Switch", "components": [
    {"id": 11, "type": "Orlind.App.ToggleButton", "fields": {"OnButton": {"ref": 20}, "OffButton": {"ref": 30}}},
    {"id": 12, "type": "Orlind.App.Themes.ThemeToggleButton"}]},
  {"id": 20, "name": "On", "parent": 10, "components": [{"id": 21, "type": "Host.Button"}]},
  {"id": 30, "name": "Off", "parent": 10, "components": [{"id": 31, "type": "Host.Button"}]}])";

TEST_F(ThemesTest, TheThemeSwitchTurnsTheShownLookOverEvenWhenTheOtherSwitchStoredAChoice) {
    AddScene("Switch", kThemeSwitch);
    Load("Switch");
    // The object named "Off" is the one visible while the look is light, so pressing its button is
    // what turns dark on.
    EXPECT_TRUE(Obj("Off").ActiveSelf());
    EXPECT_FALSE(Obj("On").ActiveSelf());
    // The dark-mode switch stored "dark" while this look stayed light.
    DarkModeSettings::SetDarkmodeEnabled(true);
    // The press has to start from the look on screen. Turning over the stored value instead would
    // take true to false and leave the interface light.
    Comp<host::Button>("Off").Press();
    EXPECT_TRUE(ThemeController::IsDarkModeActive());
    EXPECT_TRUE(DarkModeSettings::DarkmodeEnabled());
    EXPECT_TRUE(Obj("On").ActiveSelf());
    EXPECT_FALSE(Obj("Off").ActiveSelf());
    Comp<host::Button>("On").Press();
    EXPECT_FALSE(ThemeController::IsDarkModeActive());
    EXPECT_FALSE(DarkModeSettings::DarkmodeEnabled());
    EXPECT_TRUE(Obj("Off").ActiveSelf());
}

// The dark-mode switch: a controller, a toggle pair and one colour changer per condition.
std::string DarkModeScene(bool testing) {
    // An empty type leaves the first component out, so the changer sits alone on its object. The
    // condition is pasted in as raw JSON: names must bring their own quotes, while 7 goes in as a
    // number.
    auto changer = [](int id, const char* name, const char* type, const char* condition) {
        std::string i = std::to_string(id);
        return R"({"id": )" + i + R"(, "name": ")" + name + R"(", "components": [)" +
               (type[0] ? R"({"id": )" + i + R"(1, "type": ")" + type + R"("},)" : std::string()) + R"(
            {"id": )" +
               i + R"(2, "type": "Orlind.App.DarkModeColorChanger", "fields": {"condition": )" + condition + R"(}}]})";
    };
    // The two toggles share ToggleButton 6 but have fixed directions: button 71 on "On" asks for
    // light, button 81 on "Off" asks for dark.
    return std::string(R"([{"id": 1, "name": "DarkMode", "components": [
        {"id": 2, "type": "Orlind.App.DarkModeController", "fields": {"isTestingDarkMode": )") +
           (testing ? "true" : "false") + R"(}},
        {"id": 3, "type": "Orlind.App.DarkModeLoadData"}]},
      {"id": 5, "name": "Switch", "components": [
        {"id": 6, "type": "Orlind.App.ToggleButton", "fields": {"OnButton": {"ref": 7}, "OffButton": {"ref": 8}}},
        {"id": 61, "type": "Orlind.App.DarkModeToggle", "fields": {"btn": {"ref": 71}, "triggerDark": false, "toggleButton": {"ref": 6}}},
        {"id": 62, "type": "Orlind.App.DarkModeToggle", "fields": {"btn": {"ref": 81}, "triggerDark": true, "toggleButton": {"ref": 6}}}]},
      {"id": 7, "name": "On", "parent": 5, "components": [{"id": 71, "type": "Host.Button"}]},
      {"id": 8, "name": "Off", "parent": 5, "components": [{"id": 81, "type": "Host.Button"}]},)" +
           changer(100, "Image", "Host.Image", "\"Image\"") + "," +
           changer(110, "Text", "Host.RichTextLabel", "\"RichText\"") + "," +
           changer(120, "Vector", "Host.VectorImage", "\"VectorImage\"") + "," +
           changer(130, "VectorText", "Host.VectorImage", "\"VectorImageText\"") + "," +
           changer(140, "Camera", "Host.Camera", "\"CameraBackground\"") + "," +
           changer(150, "Other", "Host.Image", "7") + "," + changer(160, "NoCamera", "", "\"CameraBackground\"") + "]";
}

TEST_F(ThemesTest, TheDarkModeSwitchRecoloursEachConditionsComponentWithItsPair) {
    AddScene("DarkMode", DarkModeScene(false));
    Load("DarkMode");
    // The grey is written as bytes over 255, so 67 becomes about 0.263. The comparisons below are
    // exact, so a rounded decimal could fail them.
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, grey{67 / 255.0f, 68 / 255.0f, 66 / 255.0f, 1};
    struct Case {
        const char* object;
        Color light, dark;
    };
    // Text conditions run opposite to surfaces: black turns white while white turns grey, which
    // keeps text readable on its background. "Other" has the number 7 as its condition and is
    // expected to get the same pair as "Image".
    const Case cases[] = {{"Image", white, grey},       {"Text", black, white},  {"Vector", white, grey},
                          {"VectorText", black, white}, {"Camera", white, grey}, {"Other", white, grey}};
    // Finds the component by object name, as these scenes have no ThemeElement to ask. "NoCamera"
    // is left out of the cases because it has neither a camera nor a graphic to read.
    auto colour = [this](const char* name) {
        if (auto* camera = Obj(name).GetComponent<host::Camera>())
            return camera->backgroundColor;
        return Obj(name).GetComponent<host::Graphic>()->GetColor();
    };
    // The stored choice is applied on the first frame, so the light colours can be expected only
    // after this step. The presses below take effect without one.
    runtime->Step();
    for (const Case& c : cases)
        EXPECT_EQ(colour(c.object), c.light) << c.object;
    EXPECT_TRUE(Obj("Off").ActiveSelf());

    Comp<host::Button>("Off").Press();
    EXPECT_TRUE(DarkModeSettings::DarkmodeEnabled());
    EXPECT_TRUE(Obj("On").ActiveSelf());
    EXPECT_FALSE(Obj("Off").ActiveSelf());
    for (const Case& c : cases)
        EXPECT_EQ(colour(c.object), c.dark) << c.object;
    // The single component is the changer itself: a condition whose component is absent is passed
    // over, and no camera gets added to satisfy it.
    EXPECT_EQ(Obj("NoCamera").GetComponents().size(), 1u);

    Comp<host::Button>("On").Press();
    EXPECT_FALSE(DarkModeSettings::DarkmodeEnabled());
    for (const Case& c : cases)
        EXPECT_EQ(colour(c.object), c.light) << c.object;
}

TEST_F(ThemesTest, TheStoredChoiceIsReplayedOnTheFirstFrameAndTestingModeAlwaysReplaysDark) {
    for (bool testing : {false, true}) {
        // Each round stores the value that would fail if its rule were broken: 1 for the normal
        // replay, and 0 for testing mode, which has to end up dark regardless.
        host::Prefs::SetInt(DarkModeSettings::DarkmodeEnabledKey, testing ? 0 : 1);
        const std::string name = testing ? "Testing" : "Stored";
        AddScene(name, DarkModeScene(testing));
        // Both rounds use the same object names, so the first scene must be replaced, not added
        // to, or the lookups by name could find the earlier round's objects.
        auto& scene = Load(name, host::LoadSceneMode::Single);
        (void)scene;
        runtime->Step();
        // In the testing round the stored value was 0 before the load, so reading dark here shows
        // that the replay also writes the choice back.
        EXPECT_TRUE(DarkModeSettings::DarkmodeEnabled()) << name;
        EXPECT_TRUE(Obj("On").ActiveSelf()) << name;
        EXPECT_EQ(Comp<host::Image>("Image").GetColor(), (Color{67 / 255.0f, 68 / 255.0f, 66 / 255.0f, 1})) << name;
    }
}

TEST_F(ThemesTest, AnUnloadedControllerIsNoLongerCurrent) {
    AddScene("DarkMode", DarkModeScene(false));
    Load("DarkMode");
    ASSERT_NE(DarkModeController::current(), nullptr);
    host::Destroy(&Obj("DarkMode"));
    // Gives the destruction a frame to take effect before current() is read again.
    runtime->Step();
    EXPECT_EQ(DarkModeController::current(), nullptr);
    host::LogCapture log;
    // The call is static, so it can arrive when no controller is loaded. It then has to return
    // with a log message instead of using the destroyed one.
    DarkModeController::ApplyTheme();
    EXPECT_TRUE(log.Contains("No DarkModeController is loaded"));
}

} // namespace
