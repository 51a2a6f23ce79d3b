// Screens switched behind the curtain with their screen views, overlays sliding in and out, interface sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../platform/HostTestComponents.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/screenframework/AppScreenController.hpp"
#include "app/ui/screenframework/GoToScreenButton.hpp"
#include "app/ui/screenframework/Overlay.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "app/ui/screenframework/ScreenViewEvents.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "audio/AudioSource.hpp"
#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/events/EventSystem.hpp"
#include "ui/events/GraphicRaycaster.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/widgets/Button.hpp"

using namespace Orlind::App::Screens;
using Wendle::Engine::Analytics::AnalyticsEngine;

namespace {
// Declared ahead so that the trait below can be specialised before Screen<OwnFadeInScreen> is
// instantiated; a specialisation that came after its first use would be ill-formed.
class OwnFadeInScreen;
}
template <> struct Orlind::App::Screens::ControlsOwnFadeIn<OwnFadeInScreen> { static constexpr bool value = true; };

namespace {

// The screen hooks and the analytics sink append to this one list, so its order shows how hooks
// and screen views interleave. It outlives a single test, and its readers clear it before the part
// they check.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Takes the engine's place on construction and writes an event as its name, a space and its
// "value", then another space and the "item_id" if the event has one. An id that is present but
// empty therefore leaves a trailing space. std::get throws if a value holds something other than a
// string.
class Sink : public AnalyticsEngine {
public:
    Sink() { InstallAsInstance(); }
    void RegisterEventInternal(const Wendle::Engine::Analytics::IAnalyticsEvent& e, std::string_view name) override {
        auto values = ToDictionary(e);
        const auto* screen = values.Find("value");
        const auto* id = values.Find("item_id");
        Journal().push_back(std::string(name) + " " + (screen ? std::get<std::string>(*screen) : "") +
                            (id ? " " + std::get<std::string>(*id) : ""));
    }
};

// A hook writes its journal entry before it throws, so a failing hook still shows up in the order
// of events.
template <class T> class TestScreen : public Screen<T> {
public:
    bool throwOnEnable = false, throwOnDisable = false;
    void OnScreenEnabled() override {
        Journal().push_back("enabled " + this->GetObject().Name());
        if (throwOnEnable)
            throw std::runtime_error("enable failed");
    }
    void OnScreenDisabled() override {
        Journal().push_back("disabled " + this->GetObject().Name());
        if (throwOnDisable)
            throw std::runtime_error("disable failed");
    }
};
class HomeScreen : public TestScreen<HomeScreen> {};
class OtherScreen : public TestScreen<OtherScreen> {};
// Lifts the curtain itself once its content is ready, as the collection screen does.
class OwnFadeInScreen : public TestScreen<OwnFadeInScreen> {};
// Its screen view carries the selected title, as the details screen's does.
class TitleScreen : public TestScreen<TitleScreen> {
public:
    // Replaces the plain screen view with the details one, which adds the "item_id" that the sink
    // prints.
    std::unique_ptr<Wendle::Engine::Analytics::IAnalyticsEvent> ScreenViewEvent() const override {
        return MakeDetailsScreenView(ClassName());
    }
};
// Registered under a namespaced type name, as the app's own screens can be.
class NamespacedScreen : public TestScreen<NamespacedScreen> {};
class TestPopup : public Overlay<TestPopup> {};
HOST_REGISTER_COMPONENT(NamespacedScreen, "Orlind.App.Tests.NamespacedScreen");
HOST_REGISTER_COMPONENT(HomeScreen, "HomeScreen");
HOST_REGISTER_COMPONENT(OtherScreen, "OtherScreen");
HOST_REGISTER_COMPONENT(OwnFadeInScreen, "OwnFadeInScreen");
HOST_REGISTER_COMPONENT(TitleScreen, "TitleScreen");
HOST_REGISTER_COMPONENT(TestPopup, "TestPopup");
HOST_REGISTER_COMPONENT(GoToScreenButton<OtherScreen>, "GoToOtherScreenButton");

class Screens : public hosttest::HostTest {
protected:
    // Some tests call TearDown and SetUp themselves to start a loop pass from a fresh world. They
    // keep the two paired, so the TearDown that the framework runs at the end still matches a
    // SetUp.
    void SetUp() override {
        HostTest::SetUp();
        host::Device::SetScreen(600, 800);
        host::Device::SetScreenOrientation(host::ScreenOrientation::Portrait);
        Journal().clear();
        sink = std::make_unique<Sink>();
    }
    // The sink goes before the base fixture is torn down, in the reverse order of SetUp.
    void TearDown() override {
        sink.reset();
        HostTest::TearDown();
    }
    // A canvas with an event system, a curtain, the home screen (first) and the other screen, each on a root
    // with its controllers, and a popup with its panel and background.
    void BuildWorld(bool withCurtain = true) {
        // Objects are wired through raw pointers and references first, and Build comes last, so
        // the components start with their fields filled in. Without a curtain the `curtain` member
        // keeps its old value, which is null in a new fixture.
        host::SceneBuilder b("Interface");
        events = &b.Add<host::EventSystem>(b.Object("EventSystem"));
        auto& canvas = b.Object("Canvas");
        b.Add<host::GraphicRaycaster>(canvas);
        home = &AddScreen<HomeScreen>(b, canvas, "Home", true);
        other = &AddScreen<OtherScreen>(b, canvas, "Other", false);
        auto& popupRoot = b.Object("Popup", &canvas);
        popup = &b.Add<TestPopup>(popupRoot);
        auto& panel = b.Object("Panel", &popupRoot);
        auto& background = b.Object("Background", &popupRoot);
        b.Add<host::Image>(background);
        popup->Animation().popupElement = host::Ref<host::SceneObject>(&panel);
        popup->Animation().backgroundElement = host::Ref<host::SceneObject>(&background);
        // The popup gets a ScreenController like the screens, but no AppScreenController.
        b.Add<ScreenController>(popupRoot).ownedScreen = host::Ref<host::Component>(popup);
        if (withCurtain) {
            auto& curtainObject = b.Object("Curtain", &canvas);
            auto& image = b.Add<host::Image>(curtainObject);
            curtain = &b.Add<Transition>(curtainObject);
            curtain->image = host::Ref<host::Image>(&image);
        }
        panelObject = &panel;
        backgroundObject = &background;
        b.Build();
    }
    // `name` is the scene object's name, such as "Home", which the logs and the hooks' journal
    // entries show; screen views use the class name, such as "HomeScreen". FirstScreen marks the
    // screen that becomes active without being opened.
    template <class T> T& AddScreen(host::SceneBuilder& b, host::SceneObject& canvas, const char* name, bool first) {
        auto& root = b.Object(name, &canvas);
        b.Add<host::RectTransform>(root);
        if (first)
            b.Add<FirstScreen>(root);
        auto& screen = b.Add<T>(root);
        b.Add<ScreenController>(root).ownedScreen = host::Ref<host::Component>(&screen);
        b.Add<AppScreenController>(root);
        return screen;
    }
    void Step(int frames = 1) { runtime->StepFrames(frames); }

    std::unique_ptr<Sink> sink;
    host::EventSystem* events = nullptr;
    HomeScreen* home = nullptr;
    OtherScreen* other = nullptr;
    TestPopup* popup = nullptr;
    Transition* curtain = nullptr;
    host::SceneObject* panelObject = nullptr;
    host::SceneObject* backgroundObject = nullptr;
};

std::string JournalText() {
    return hosttest::Joined(Journal());
}

TEST_F(Screens, StartInactiveAndRegisteredWithTheFirstScreenActive) {
    BuildWorld();
    // Building leaves even the first screen hidden: being the active screen and being shown are
    // separate states. Instance() finds the screens and the popup although their objects are
    // inactive.
    EXPECT_FALSE(home->GetObject().ActiveSelf());
    EXPECT_FALSE(other->GetObject().ActiveSelf());
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    EXPECT_EQ(ScreenBase::ActiveScreen(), home);
    EXPECT_EQ(HomeScreen::Instance(), home);
    EXPECT_EQ(OtherScreen::Instance(), other);
    EXPECT_EQ(TestPopup::Instance(), popup);
}

TEST_F(Screens, SwitchBehindTheCurtainWithScreenViewsAndOneActiveScreen) {
    BuildWorld();
    Step();
    host::LogCapture log;
    home->GoTo(); // the first screen is active but not shown: it closes and opens behind the curtain
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Closing Home and opening Home"));
    EXPECT_FALSE(events->Enabled());
    // Twelve frames are 0.2 s, short of the full fade, so no hook may have run yet. A linear fade
    // would stand at 0.8 here, which the bound of 0.7 allows for.
    Step(12); // 0.25 s of fade at 60 frames a second
    EXPECT_EQ(JournalText(), "");
    EXPECT_GT(curtain->Alpha(), 0.7f);
    // Sixteen frames in all are about 0.27 s, just past the fade. The swap has now happened under
    // the opaque curtain: the old screen's hook, then the screen view, then the new screen's hook.
    Step(4);
    EXPECT_EQ(JournalText(), "disabled Home ScreenTransitionEvent HomeScreen enabled Home");
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Home faded"));
    EXPECT_FALSE(events->Enabled()); // until the curtain has fallen
    Journal().clear();

    other->GoTo();
    Step(40);
    EXPECT_EQ(JournalText(), "disabled Home ScreenTransitionEvent OtherScreen enabled Other");
    EXPECT_EQ(ScreenBase::ActiveScreen(), other);
    // Exactly one screen shows; a screen that is not first stays active on its first open.
    EXPECT_TRUE(other->GetObject().ActiveSelf());
    EXPECT_FALSE(home->GetObject().ActiveSelf());
    // Sixty frames after GoTo the curtain is clear again. Its image is then switched off as well,
    // not merely transparent, and input is back.
    Step(20);
    EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
    EXPECT_TRUE(events->Enabled());
    EXPECT_FALSE(curtain->image->Enabled());
}

TEST_F(Screens, TwoSwitchesOnConsecutiveFramesEndOnTheSecondTargetAtAnyFrameRate) {
    for (double fps : {24.0, 30.0, 50.0, 60.0, 90.0, 120.0, 144.0}) {
        SCOPED_TRACE(fps);
        // A fresh world for each frame rate keeps the active screen, the curtain and the journal
        // of one pass out of the next.
        TearDown();
        SetUp();
        BuildWorld();
        Step();
        ScreenBase::OpenScreen(*home);
        Step(30);
        Journal().clear();
        other->GoTo();
        // One frame, at most about 0.04 s at 24 frames a second, is far less than the fade, so the
        // second GoTo arrives before the first has swapped any screen.
        runtime->Step(1 / fps);
        home->GoTo();
        // Runs two seconds at the given rate, for example 48 frames at 24 or 288 at 144, which is
        // time enough for both switches and the last fade.
        for (int i = 0; i < 2 * fps; ++i)
            runtime->Step(1 / fps);
        // The first request is neither dropped nor merged: Other opens and closes in full before
        // Home opens again.
        EXPECT_EQ(JournalText(), "disabled Home ScreenTransitionEvent OtherScreen enabled Other "
                                 "disabled Other ScreenTransitionEvent HomeScreen enabled Home");
        EXPECT_EQ(ScreenBase::ActiveScreen(), home);
        EXPECT_TRUE(home->GetObject().ActiveSelf());
        EXPECT_FALSE(other->GetObject().ActiveSelf());
        EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
        EXPECT_TRUE(events->Enabled());
    }
}

TEST_F(Screens, ALayoutPassStretchesTheShownScreenOverItsParentAgain) {
    BuildWorld();
    Step();
    ScreenBase::OpenScreen(*home);
    Step();
    auto& rect = *home->GetComponent<host::RectTransform>();
    // Anchors at the parent's corners with no size delta give the rect exactly its parent's size;
    // the centred pivot, zero position and unit scale then place it without offset or
    // magnification.
    auto fillsItsParent = [&rect] {
        return rect.AnchorMin() == host::Vector2{0, 0} && rect.AnchorMax() == host::Vector2{1, 1} &&
               rect.SizeDelta() == host::Vector2{0, 0} && rect.Pivot() == host::Vector2{0.5f, 0.5f} &&
               rect.AnchoredPosition() == host::Vector2{0, 0} &&
               rect.GetObject().LocalScale() == host::Vector3{1, 1, 1};
    };
    ASSERT_TRUE(fillsItsParent());
    // Something else moves and shrinks the shown screen; the next layout pass puts it back.
    rect.SetAnchors({0.2f, 0.1f}, {0.6f, 0.5f});
    rect.SetSizeDelta({40, 30});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({15, -5});
    rect.GetObject().SetLocalScale({2, 2, 1});
    // Setting the values alone is not relied on to bring the pass about: the rect is marked here,
    // and the rebuild happens during the next frame.
    host::LayoutRebuilder::MarkLayoutForRebuild(rect);
    Step();
    EXPECT_TRUE(fillsItsParent());
    EXPECT_EQ(rect.DrivenBy().Get(), home->GetComponent<AppScreenController>());

    // Hidden, the screen's rect is free again.
    other->GoTo();
    Step(40);
    ASSERT_FALSE(home->GetObject().ActiveSelf());
    // The controller must let go when the screen is hidden; a driver left behind would go on
    // claiming the rect's properties.
    EXPECT_EQ(rect.DrivenBy().Get(), nullptr);
    EXPECT_EQ(rect.Driven(), host::DrivenProperties::None);
}

TEST_F(Screens, GoToWithoutActiveScreenOrWithoutCurtainSwitchesAtOnce) {
    BuildWorld(false);
    host::LogCapture log;
    // Building made Home the active screen, so it has to be cleared to reach the case with nothing
    // to close. That is why the first journal has no "disabled" entry.
    ScreenBase::ResetActiveScreen();
    other->GoTo();
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Opening Other"));
    // No frame is stepped in this test, so the hooks and the screen view must have run inside GoTo
    // itself.
    EXPECT_EQ(JournalText(), "ScreenTransitionEvent OtherScreen enabled Other");
    Journal().clear();
    home->GoTo(); // an active screen and no curtain
    EXPECT_EQ(JournalText(), "disabled Other ScreenTransitionEvent HomeScreen enabled Home");
    EXPECT_EQ(ScreenBase::ActiveScreen(), home);
}

TEST_F(Screens, AThrowingHookStillLiftsTheCurtainAndGivesInputBack) {
    struct Case {
        bool onDisable, onEnable;
    };
    // The first case fails in the hook of the screen being left, the second in the hook of the
    // screen being opened. Either way the switch must be completed, or the player would face a
    // black screen with input off.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        TearDown();
        SetUp();
        BuildWorld();
        home->throwOnDisable = c.onDisable;
        other->throwOnEnable = c.onEnable;
        Step();
        ScreenBase::OpenScreen(*home);
        Step(20);
        host::LogCapture log;
        other->GoTo();
        Step(60);
        EXPECT_EQ(ScreenBase::ActiveScreen(), other);
        EXPECT_TRUE(other->GetObject().ActiveSelf());
        EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
        EXPECT_TRUE(events->Enabled());
        // Adding the two levels accepts a failure reported as either an exception or an error, but
        // not one swallowed in silence.
        EXPECT_GE(log.Count(host::LogLevel::Exception) + log.Count(host::LogLevel::Error), 1u);
    }
}

TEST_F(Screens, AScreenThatLiftsTheCurtainItselfKeepsItUpUntilThenOrUntilItsHookFails) {
    for (bool hookThrows : {false, true}) {
        SCOPED_TRACE(hookThrows ? "the hook throws" : "the hook runs");
        TearDown();
        SetUp();
        BuildWorld();
        host::SceneBuilder b("More");
        auto& own = AddScreen<OwnFadeInScreen>(b, b.Object("Canvas"), "Own", false);
        own.throwOnEnable = hookThrows;
        b.Build();
        Step();
        ScreenBase::OpenScreen(*home);
        Step(20);
        own.GoTo();
        // A full second is far longer than an ordinary switch needs, so a curtain that is still
        // opaque here is being held up and is not just late.
        Step(60);
        EXPECT_EQ(ScreenBase::ActiveScreen(), &own);
        // With a working hook the curtain and the input lock stay until the screen's own fade,
        // played here by the test. With a throwing hook that fade would never be asked for, so the
        // curtain must already be gone without a call.
        if (!hookThrows) {
            EXPECT_FLOAT_EQ(curtain->Alpha(), 1);
            EXPECT_FALSE(events->Enabled());
            curtain->FadeToTransparent(ScreenBase::FadeOutTime, nullptr);
            Step(20);
        }
        EXPECT_FLOAT_EQ(curtain->Alpha(), 0);
        EXPECT_TRUE(events->Enabled());
    }
}

TEST_F(Screens, AScreenViewWithTheSelectedTitleCarriesItsIdOrAnEmptyOne) {
    BuildWorld();
    host::SceneBuilder b("More");
    auto& titleScreen = AddScreen<TitleScreen>(b, b.Object("Canvas"), "Title", false);
    b.Build();
    auto title = std::make_shared<Orlind::App::Backend::TitleData>();
    title->Id = "moon-garden";
    // The first pair holds a null title. Its event still carries an "item_id", an empty one, which
    // is why the expected text ends in a space.
    for (auto [selected, expected] : {std::pair{decltype(title)(), "DetailsScreenTransitionEvent TitleScreen "},
                                      std::pair{title, "DetailsScreenTransitionEvent TitleScreen moon-garden"}}) {
        Orlind::App::Session::SetSelectedTitle(selected);
        Journal().clear();
        // The second pass opens a screen that is already active, and a screen view is still sent.
        // It has to be the first entry, ahead of the "enabled" one.
        ScreenBase::OpenScreen(titleScreen);
        ASSERT_FALSE(Journal().empty());
        EXPECT_EQ(Journal().front(), expected);
    }
}

TEST_F(Screens, AScreenViewNamesTheScreenByItsClassName) {
    BuildWorld();
    host::SceneBuilder b("More");
    auto& namespaced = AddScreen<NamespacedScreen>(b, b.Object("Canvas"), "Namespaced", false);
    b.Build();
    // HomeScreen is registered under its bare name and NamespacedScreen under
    // "Orlind.App.Tests.NamespacedScreen". The event must carry just the part after the last dot.
    for (auto [screen, expected] : {std::pair<ScreenBase*, const char*>{home, "ScreenTransitionEvent HomeScreen"},
                                    {&namespaced, "ScreenTransitionEvent NamespacedScreen"}}) {
        Journal().clear();
        ScreenBase::OpenScreen(*screen);
        ASSERT_FALSE(Journal().empty());
        EXPECT_EQ(Journal().front(), expected);
    }
}

TEST_F(Screens, GoToButtonPlaysItsSoundAndNavigates) {
    BuildWorld();
    host::SceneBuilder b("Buttons");
    auto& o = b.Object("ToOther");
    auto& button = b.Add<host::Button>(o);
    b.Add<GoToScreenButton<OtherScreen>>(o);
    b.Build();
    host::LogCapture log;
    // There is no sound player in this world, so the click can only log a warning; the navigation
    // must go ahead regardless.
    button.Press();
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "A UI sound was requested, but there is no UI Sound Player to handle it."));
    Step(40);
    EXPECT_EQ(ScreenBase::ActiveScreen(), other);
}

float BackgroundAlpha(host::SceneObject& background) {
    return background.GetComponent<host::Image>()->GetColor().a;
}

TEST_F(Screens, OverlaySlidesInFromBelowByOrientationAndOutBySixHundred) {
    // The screen stays 600 by 800 in all three cases, so the offset follows the reported
    // orientation and not the shape of the screen. Upside-down portrait counts with landscape.
    for (auto [orientation, offset] : {std::pair{host::ScreenOrientation::Portrait, 900.0f},
                                       std::pair{host::ScreenOrientation::LandscapeLeft, 600.0f},
                                       std::pair{host::ScreenOrientation::PortraitUpsideDown, 600.0f}}) {
        TearDown();
        SetUp();
        // This has to follow SetUp, which sets the orientation back to portrait.
        host::Device::SetScreenOrientation(orientation);
        BuildWorld();
        auto* raycaster = popup->GetObject().GetComponentInParent<host::GraphicRaycaster>();
        popup->Open();
        EXPECT_TRUE(popup->GetObject().ActiveSelf());
        // No frame has run yet: Open places the panel at its starting point at once, so it cannot
        // flash in its final position.
        EXPECT_FLOAT_EQ(panelObject->LocalPosition().y, -offset);
        Step(6); // past the delay: sliding, hit-testing off
        EXPECT_FALSE(raycaster->Enabled());
        runtime->StepSeconds(0.6);
        EXPECT_FLOAT_EQ(panelObject->LocalPosition().y, 0);
        EXPECT_TRUE(raycaster->Enabled());
        EXPECT_NEAR(BackgroundAlpha(*backgroundObject), 0.7f, 1e-4);

        int closed = 0;
        popup->Close([&closed] { ++closed; });
        // The close is still running after 0.3 s and done by 0.4 s. The panel ends 600 below even
        // in portrait, where it came in from 900.
        runtime->StepSeconds(0.3);
        EXPECT_TRUE(popup->GetObject().ActiveSelf());
        runtime->StepSeconds(0.1);
        EXPECT_FALSE(popup->GetObject().ActiveSelf());
        EXPECT_FLOAT_EQ(panelObject->LocalPosition().y, -600);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(raycaster->Enabled()); // off until the end of the next open slide
    }
}

TEST_F(Screens, ASecondCloseReplacesTheCallbackAndAReopenMidCloseStaysOpen) {
    BuildWorld();
    popup->Open();
    runtime->StepSeconds(0.6);
    std::string ran;
    popup->Close([&ran] { ran += "first "; });
    // Three frames are 0.05 s, so the second Close finds the first still sliding. One slide
    // finishes and runs one callback, the later one.
    Step(3);
    popup->Close([&ran] { ran += "second "; });
    runtime->StepSeconds(0.5);
    EXPECT_EQ(ran, "second ");

    popup->Open();
    runtime->StepSeconds(0.6);
    popup->Close([&ran] { ran += "dropped "; });
    runtime->StepSeconds(0.1);
    popup->Open(); // the close never finishes: its callback is dropped
    // A second is longer than a whole close, so a leftover slide or callback of the interrupted
    // one would show by now.
    runtime->StepSeconds(1.0);
    EXPECT_TRUE(popup->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panelObject->LocalPosition().y, 0);
    EXPECT_NEAR(BackgroundAlpha(*backgroundObject), 0.7f, 1e-4);
    EXPECT_EQ(ran, "second ");
    // Closing without a callback must not bring back the one that was dropped earlier.
    popup->Close();
    runtime->StepSeconds(0.5);
    EXPECT_EQ(ran, "second ");
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
}

TEST_F(Screens, AHalfOpaqueCurtainTakesHalfTheTimeToBecomeOpaque) {
    BuildWorld();
    Step();
    curtain->SetAlpha(0.5f);
    // If the callback never ran, this starting value would keep the difference far from the
    // expected count and the test would fail.
    int frames = -1;
    curtain->FadeToOpaque(0.25f, [&frames] { frames = static_cast<int>(host::Clock::FrameCount()); });
    const auto start = host::Clock::FrameCount();
    runtime->StepFrames(20);
    // Half the distance at the same speed takes 0.125 s, or 7.5 frames at 60 a second. The
    // tolerance accepts 6 to 9 frames, since a callback can only fall on a whole one.
    EXPECT_NEAR(frames - start, 0.125 * 60, 1.5);
}

class Sounds : public Screens {
protected:
    // `players` sound players with `clipCount` clips each.
    std::vector<host::AudioSource*> MakePlayers(int players, size_t clipCount) {
        host::SceneBuilder b("Sounds");
        std::vector<host::AudioSource*> sources;
        for (int i = 0; i < players; ++i) {
            auto& o = b.Object("Player" + std::to_string(i));
            sources.push_back(&b.Add<host::AudioSource>(o));
            std::vector<host::AudioClipPtr> clips;
            for (size_t k = 0; k < clipCount; ++k)
                clips.push_back(
                    host::AudioClip::FromSamples("clip" + std::to_string(k), 100, 1, std::vector<float>(100, 0.5f)));
            b.Add<UISoundPlayer>(o).SetClips(std::move(clips));
        }
        b.Build();
        return sources;
    }
};

TEST_F(Sounds, EveryEnabledPlayerPlaysAndAMissingClipPlaysNothing) {
    auto sources = MakePlayers(2, 20);
    // One request reaches both players, so two enabled players sound together. Once the second is
    // inactive, the next request must still reach the first.
    UISoundPlayer::Play(UISoundPlayer::Category::UnselectCategory);
    EXPECT_EQ(sources[0]->OneShotCount(), 1u);
    EXPECT_EQ(sources[1]->OneShotCount(), 1u);
    sources[1]->GetObject().SetActive(false);
    UISoundPlayer::Play(UISoundPlayer::Category::OpenBook);
    EXPECT_EQ(sources[0]->OneShotCount(), 2u);

    // Starts again so that the player with three clips is alone and no fuller player can answer
    // for it.
    TearDown();
    SetUp();
    auto shortList = MakePlayers(1, 3);
    host::LogCapture log;
    UISoundPlayer::Play(UISoundPlayer::Category::Settings);
    EXPECT_EQ(shortList[0]->OneShotCount(), 0u);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "UISoundPlayer has no clip for the sound Settings"));
}

TEST_F(Sounds, LanguageSoundByPlaceAmongTheEnabledLanguages) {
    // The order matters: the sound follows a language's place in this list. English is first and
    // gives Language1, Danish is seventh and gives Language7. Swedish, in eighth place, and a
    // language that is not listed both fall back to Language1.
    host::Localization::SetEnabledLanguages(
        {"english", "german", "french", "spanish", "italian", "dutch", "danish", "swedish"});
    using C = UISoundPlayer::Category;
    for (auto [language, category] :
         {std::pair{"english", C::Language1}, std::pair{"german", C::Language2}, std::pair{"spanish", C::Language4},
          std::pair{"danish", C::Language7}, std::pair{"swedish", C::Language1}, std::pair{"klingon", C::Language1}})
        EXPECT_EQ(UISoundPlayer::GetCategoryFromLanguage(language), category) << language;
}

} // namespace
