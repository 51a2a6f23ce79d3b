/*
 * Drives a real hint manager on a simulated clock and compares the hints it gives, with their
 * times, to exact lists. Open builds the scenes and runs the first frame, where the stored date
 * and counters are handled; SetUpHinting then starts the sequence for the page and RunTo steps the
 * clock. The fake hintables write to one shared list, which a test that calls Open repeatedly must
 * clear itself if it reads the list. Preferences meant for the first frame go in through Open's
 * callback, those meant for the sequence after Open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/hints/HintManager.hpp"
#include "engine/hints/SwipeEvents.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"

using namespace Wendle::Engine;
using Keys = PrefsKeys::Hinting;
using Lines = std::vector<std::string>;

namespace {

// Every hint shown, as "NAME TIME" (game time).
Lines g_hints;

// Stands in for something on a page that can be hinted. It is willing at any time, so when a hint
// comes is decided by the manager alone, and raising its event plays the part of a touch.
class FakeHintable : public host::Component, public IHintable {
public:
    HintableType type = HintableType::OptionalTouchable;
    host::Event<> interacted;

    host::Event<>& WasInteractedWith() override { return interacted; }
    HintableType Type() const override { return type; }
    bool WillingToHint() const override { return true; }
    // The object's name and the current game time go into one string, such as "Swipe 10.25", so a
    // single list comparison checks which hint came, when, and in what order.
    void Hint() override {
        g_hints.push_back(GetObject().Name() + " " + host::text::Float(static_cast<float>(host::Clock::Time())));
    }
};

// Blocks from the start; a test lifts the block by setting the flag while the runtime is running.
struct Blocker : IBlockInteraction {
    bool allowed = false;
    bool InterractionAllowed() const override { return allowed; }
};

// A fake hintable to place: its object's name and its type.
struct Fake {
    std::string name;
    HintableType type;
};

// A book main scene with the hint manager, a page scene and, when asked, the in-title overlay, each with
// fake hintables, on a clock of quarter-second frames.
class HintTest : public ::testing::Test {
protected:
    void SetUp() override { g_hints.clear(); }
    void TearDown() override { runtime.reset(); }

    // Builds the scenes and runs the manager's first frame; the clock's date is set before it.
    void Open(const std::vector<Fake>& main, const std::vector<Fake>& page, const std::vector<Fake>* overlay = nullptr,
              const std::function<void()>& beforeFirstFrame = {}) {
        // The old runtime is destroyed before the new one is constructed; assigning directly would
        // have both alive at once. It also leaves the manager and page pointers of the last
        // opening dangling until they are set again below.
        runtime.reset();
        host::RuntimeOptions o;
        o.frameDelta = 0.25;
        runtime = std::make_unique<host::Runtime>(o);
        // The first step adds a quarter second, so the manager's first frame sees 12:00:01.25, the
        // time the date tests expect to find stored.
        host::Clock::SetNow(host::DateTime(2024, 2, 29, 12, 0, 1, host::DateTimeKind::Utc));
        {
            host::SceneBuilder b("Main");
            manager = &b.Add<HintManager>(b.Object("Hints"));
            AddHintables(b, main);
            b.Build();
        }
        if (overlay) {
            host::SceneBuilder b("Book overlay");
            AddHintables(b, *overlay);
            b.Build();
        }
        host::SceneBuilder b("Page 1");
        auto& root = b.Object("Page");
        pageComponent = &b.Add<Page>(root);
        // The page's hintables hang under a child of the page object, whereas those of the main
        // scene and the overlay have no parent.
        AddHintables(b, page, &b.Object("Root", &root));
        b.Build();
        // Runs after the scenes are built but before any frame, so preferences and statics set
        // here are what the manager finds in its first frame.
        if (beforeFirstFrame)
            beforeFirstFrame();
        runtime->Step();
    }
    void AddHintables(host::SceneBuilder& b, const std::vector<Fake>& fakes, host::SceneObject* parent = nullptr) {
        for (auto& f : fakes)
            b.Add<FakeHintable>(b.Object(f.name, parent)).type = f.type;
    }
    // The name must belong to a fake hintable that Open placed, as the result of the lookup is
    // dereferenced directly.
    FakeHintable& Hintable(const std::string& name) {
        return *runtime->GetWorld().FindObject(name)->GetComponent<FakeHintable>();
    }
    void SetUpHinting() { manager->SetupHintingForPage(*pageComponent); }
    // Steps to the game time `t`.
    void RunTo(double t) {
        // A target between two frames is passed by the frame after it. The small tolerance keeps a
        // rounding error in the clock from adding a frame when the target falls exactly on one.
        while (host::Clock::Time() < t - 1e-9)
            runtime->Step();
    }

    std::unique_ptr<host::Runtime> runtime;
    HintManager* manager = nullptr;
    Page* pageComponent = nullptr;
};

const Fake kSwipe{"Swipe", HintableType::PageSwipe};

TEST_F(HintTest, SwipeHintsAreSpacedByTheLearningStageAndTheSwipesOfThisOpening) {
    struct Case {
        int stage;
        int swipes;
        Lines hints; // within 250 s of the page set-up at 0.25 s; the first round is at 10.25 s, then every 5 s
        int stageAfter;
    };
    // Stage and swipes add up: 0 with 1 behaves like 1 with 0, and 0 with 2 like 1 with 1. A sum
    // of 0 gives a hint every 15 s from 10.25, a sum of 1 starts at 40.25 with 45 s between, and a
    // sum of 2 starts at 120.25 with 125 s between. When stage 0 sees three swipes or stage 1 sees
    // two, hints stop and the stage goes up by one. Stages 2 and 7 give no hints and stay as they
    // are.
    const Case cases[] = {
        {0, 0, {"Swipe 10.25", "Swipe 25.25", "Swipe 40.25"}, 0},
        {0, 1, {"Swipe 40.25", "Swipe 85.25", "Swipe 130.25"}, 0},
        {0, 2, {"Swipe 120.25", "Swipe 245.25"}, 0},
        {0, 3, {}, 1},
        {1, 0, {"Swipe 40.25", "Swipe 85.25", "Swipe 130.25"}, 1},
        {1, 1, {"Swipe 120.25", "Swipe 245.25"}, 1},
        {1, 2, {}, 2},
        {2, 0, {}, 2},
        {7, 0, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.swipes) + " swipes");
        g_hints.clear();
        Open({kSwipe}, {});
        // Written after Open because the manager's first frame removes this key when no earlier
        // date is stored. The swipes follow while the manager is running, so it has counted them
        // before the sequence starts.
        host::Prefs::SetInt(Keys::SwipeHintSequencesCompletedCountKey, c.stage);
        for (int i = 0; i < c.swipes; ++i)
            SwipeEvents::DidSwipe.Raise();
        SetUpHinting();
        RunTo(250.25);
        // The 15 s row gives more than three hints in this time, so the list is cut to its first
        // three; the minimum covers rows with fewer, down to none.
        Lines first(g_hints.begin(), g_hints.begin() + std::min<size_t>(g_hints.size(), 3));
        EXPECT_EQ(first, c.hints);
        EXPECT_EQ(host::Prefs::GetInt(Keys::SwipeHintSequencesCompletedCountKey), c.stageAfter);
        EXPECT_EQ(manager->CurrentBookSessionPageSwipeCount(), c.swipes);
    }
    // While swiping is switched off there is no swipe hint.
    g_hints.clear();
    Open({kSwipe}, {});
    BookSession::swipeIsDisabled = true;
    SetUpHinting();
    RunTo(60);
    EXPECT_EQ(g_hints, Lines{});
}

TEST_F(HintTest, TheFirstFrameResetsTheCountersAfterAMonthAwayAndStoresNow) {
    struct Case {
        const char* title;
        const char* stored; // nullptr: none
        bool reset;
        bool warning;
    };
    // Now is 2024-02-29 12:00:01.25 UTC, local time at UTC.
    const Case cases[] = {
        {"a fresh install", nullptr, true, false},
        {"a month and a quarter second ago", "2024-01-29T12:00:01.0000000+00:00", true, false},
        {"January 31 plus a month is February 29", "2024-01-31T12:00:02.0000000+00:00", false, false},
        {"an offset is an instant", "2024-01-31T13:00:00.0000000+01:00", true, false},
        {"UTC", "2024-02-20T00:00:00.0000000Z", false, false},
        {"the default text", Keys::LastDateTimeAHintManagerExistedDefault, true, false},
        {"text that is no date", "last tuesday", true, true},
        {"an empty text", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        g_hints.clear();
        host::LogCapture log;
        Open({}, {}, nullptr, [&] {
            if (c.stored)
                host::Prefs::SetString(Keys::LastDateTimeAHintManagerExistedKey, c.stored);
            // Both counters get a value so that a missing key afterwards proves a reset; a reset
            // removes the keys instead of storing zero.
            host::Prefs::SetInt(Keys::SwipeHintSequencesCompletedCountKey, 2);
            host::Prefs::SetInt(Keys::TitleMenuOpenedCountKey, 1);
            HintManager::pageDragDownHintCount = 4;
        });
        EXPECT_EQ(host::Prefs::HasKey(Keys::SwipeHintSequencesCompletedCountKey), !c.reset);
        EXPECT_EQ(host::Prefs::HasKey(Keys::TitleMenuOpenedCountKey), !c.reset);
        EXPECT_EQ(host::Prefs::GetString(Keys::LastDateTimeAHintManagerExistedKey),
                  "2024-02-29T12:00:01.2500000+00:00");
        // This count belongs to one opening, so it drops from 4 to 0 in the cases without a reset
        // too.
        EXPECT_EQ(HintManager::pageDragDownHintCount, 0);
        EXPECT_EQ(log.Count(host::LogLevel::Warning), c.warning ? 1u : 0u) << log.Dump();
    }
}

TEST_F(HintTest, TheStoredDateIsReplacedOnlyOnANewDay) {
    // Now is 2024-02-29 12:00:01.25 UTC, local time at UTC: an opening on the same day leaves the file alone.
    const struct {
        const char* stored;
        bool replaced;
    } cases[] = {
        {"2024-02-29T00:00:00.0000000+00:00", false},
        {"2024-02-29T12:00:01.2500000+00:00", false},
        {"2024-02-28T23:59:59.9999999+00:00", true},
        {"2024-02-29T00:30:00.0000000+01:00", true}, // 23:30 of the day before, as an instant
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Open({}, {}, nullptr, [&] { host::Prefs::SetString(Keys::LastDateTimeAHintManagerExistedKey, c.stored); });
        EXPECT_EQ(host::Prefs::GetString(Keys::LastDateTimeAHintManagerExistedKey),
                  c.replaced ? "2024-02-29T12:00:01.2500000+00:00" : c.stored);
    }
}

TEST_F(HintTest, TheStoredDateIsLocalTimeWithTheClocksOffset) {
    Open({}, {}, nullptr, [] {
        // Overrides the time Open has set, now with an offset of two hours: 12:00:01 UTC reads as
        // 14:00:01 local. The stored date plus a month is then a quarter second before the first
        // frame, so the counters are reset.
        host::Clock::SetNow(host::DateTime(2024, 2, 29, 12, 0, 1, host::DateTimeKind::Utc), 2 * 3600);
        host::Prefs::SetString(Keys::LastDateTimeAHintManagerExistedKey, "2024-01-29T14:00:01.0000000+02:00");
        host::Prefs::SetInt(Keys::TitleMenuOpenedCountKey, 1);
    });
    EXPECT_FALSE(host::Prefs::HasKey(Keys::TitleMenuOpenedCountKey));
    EXPECT_EQ(host::Prefs::GetString(Keys::LastDateTimeAHintManagerExistedKey), "2024-02-29T14:00:01.2500000+02:00");
}

TEST_F(HintTest, AMandatoryTouchableKeepsTheSwipeHintBackUntilTouchedAndATouchPausesHints) {
    Open({kSwipe}, {{"Gate", HintableType::MandatoryTouchable}, {"Bird", HintableType::OptionalTouchable}});
    SetUpHinting();
    RunTo(9.75);
    EXPECT_EQ(g_hints, Lines{}) << "nothing in the first 10 s";
    RunTo(21);
    EXPECT_EQ(g_hints, (Lines{"Gate 10.25", "Bird 15.25", "Gate 20.25"}));
    // The touch comes at 21, so the next hint is due at 31. The swipe, free now that the gate was
    // touched, takes it; its 15 s spacing holds it back until 46, and Bird and Gate fill 36 and
    // 41.
    Hintable("Gate").interacted.Raise();
    EXPECT_EQ(manager->LastInteractionTime(), 21.0f);
    RunTo(47);
    // Nothing within 10 s of the touch; then the swipe joins, never hinted before, and keeps its spacing.
    EXPECT_EQ(g_hints, (Lines{"Gate 10.25", "Bird 15.25", "Gate 20.25", "Swipe 31", "Bird 36", "Gate 41", "Swipe 46"}));
}

TEST_F(HintTest, NoHintWhileInteractionIsBlocked) {
    Open({kSwipe}, {{"Bird", HintableType::OptionalTouchable}});
    Blocker pageTurn;
    InteractionBlockers::RegisterAsInteractionBlocker(&pageTurn);
    SetUpHinting();
    RunTo(40);
    EXPECT_EQ(g_hints, Lines{});
    pageTurn.allowed = true;
    RunTo(45.25);
    EXPECT_EQ(g_hints, (Lines{"Bird 40.25", "Swipe 45.25"})) << "tested again every frame";
    pageTurn.allowed = false;
    RunTo(80);
    EXPECT_EQ(g_hints.size(), 2u);
    // The registered blocker is a local variable, so the registry must let go of its address
    // before the test returns.
    InteractionBlockers::Reset();
}

TEST_F(HintTest, TheTitleMenuIsHintedOnlyWhenTheOverlayIsLoadedAndAtMostFiveTimes) {
    const std::vector<Fake> overlay{{"Menu", HintableType::PageDragDown}};
    struct Case {
        const char* title;
        bool overlayLoaded;
        int menuOpened;
        size_t hints;
    };
    for (const Case& c : {Case{"overlay loaded", true, 0, 5}, Case{"no overlay", false, 0, 0},
                          Case{"the menu was opened before", true, 1, 0}}) {
        SCOPED_TRACE(c.title);
        g_hints.clear();
        Open({}, {}, c.overlayLoaded ? &overlay : nullptr);
        // Set after Open, since a first frame without a stored date would remove the key again.
        host::Prefs::SetInt(Keys::TitleMenuOpenedCountKey, c.menuOpened);
        SetUpHinting();
        // From 10.25 to 95.25 there is room for 18 rounds at 5 s each, so stopping at five hints
        // comes from the limit and not from lack of time.
        RunTo(100);
        // The next page's set-up keeps the count of this opening.
        manager->TearDownHintingForPage();
        SetUpHinting();
        RunTo(200);
        EXPECT_EQ(g_hints.size(), c.hints);
        EXPECT_EQ(HintManager::pageDragDownHintCount, static_cast<int>(c.hints));
    }
}

TEST_F(HintTest, ASecondSetUpReplacesTheRunningSequenceAndTearDownStopsIt) {
    Open({}, {{"Bird", HintableType::OptionalTouchable}});
    SetUpHinting();
    SetUpHinting();
    // Handlers of the first set-up must be gone by now; had they stayed, the count would be 4 and
    // one touch would be handled twice.
    EXPECT_EQ(Hintable("Bird").interacted.Count(), 2u) << "one manager handler and one wrapper handler";
    EXPECT_EQ(manager->CurrentHintableWrappers().size(), 1u);
    RunTo(21);
    EXPECT_EQ(g_hints, (Lines{"Bird 10.25", "Bird 15.25", "Bird 20.25"}));
    manager->TearDownHintingForPage();
    EXPECT_EQ(Hintable("Bird").interacted.Count(), 0u);
    EXPECT_TRUE(manager->CurrentHintableWrappers().empty());
    RunTo(60);
    EXPECT_EQ(g_hints.size(), 3u);
    // A hintable destroyed during a sequence is passed over.
    SetUpHinting();
    host::Destroy(&Hintable("Bird").GetObject());
    // Set-up was at 60, so hints would be due from 70 on; running to 80 leaves time for one to
    // show up if the destroyed hintable were still used.
    RunTo(80);
    EXPECT_EQ(g_hints.size(), 3u);
}

} // namespace
