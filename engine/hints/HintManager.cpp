/*
 * Offers hints while the reader is idle, one hintable at a time. Setting up a page wraps its
 * hintables, adds those of two fixed scenes, subscribes to their interaction events and starts a
 * task that alternates between waiting and a hint round. Touches and swipes come back through
 * events and change the times, flags and counts which the next round reads. Counts in the
 * preferences carry the reader's progress from one run to the next. A set-up tears down the former
 * one first, so at most one sequence runs.
 */
#include "engine/hints/HintManager.hpp"

#include <algorithm>
#include <limits>

#include "engine/hints/SwipeEvents.hpp"
#include "engine/pages/Page.hpp"
#include "engine/session/BookSession.hpp"
#include "engine/session/InteractionBlockers.hpp"
#include "engine/session/PrefsKeys.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneManager.hpp"
#include "text/Text.hpp"
#include "time/Clock.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(HintManager, "Wendle.Engine.HintManager");

namespace {
using Keys = PrefsKeys::Hinting;

float GameTime() {
    return static_cast<float>(host::Clock::Time());
}

// A new wrapper starts with lastHintTime 0, so its hintable comes before those already hinted.
HintManager::WrapperPtr Wrap(host::Component& hintable) {
    auto wrapper = std::make_shared<HintManager::HintableWrapper>();
    wrapper->hintable = &hintable;
    return wrapper;
}

// The hintables on an object and its active descendants, in hierarchy order.
void CollectHintables(const host::SceneObject& root, std::vector<IHintable*>& out) {
    root.GetComponentsInChildren<IHintable>(out);
}
} // namespace

// Gives nullptr both when the component is gone and when it is no IHintable, since a dynamic_cast
// of a null pointer yields null.
IHintable* HintManager::HintableWrapper::Hintable() const {
    return dynamic_cast<IHintable*>(hintable.Get());
}

void HintManager::HintableWrapper::HintAndUpdateLastHintTime() {
    IHintable* target = Hintable();
    if (!target)
        return;
    // Stamped before the call, so a hint that throws still counts as given and the next round can
    // turn to another hintable.
    lastHintTime = GameTime();
    // Read before Hint(), so that the counting below asks nothing of the target after the call.
    const bool dragDown = target->Type() == HintableType::PageDragDown;
    try {
        target->Hint();
    } catch (const std::exception& e) {
        host::Log::Exception(e, hintable->DebugName() + " Hint");
    }
    if (dragDown)
        ++pageDragDownHintCount;
}

// At stage 0 the spacing is 10 seconds before any swipe, 40 after one, 120 after two and infinite
// from three; at stage 1 it is 40, then 120, then infinite from two. Added to a last hint time,
// infinity makes the comparison in HintRound false for good.
float HintManager::SwipeHintSpacing(int stage, int swipes) {
    constexpr float never = std::numeric_limits<float>::infinity();
    if (stage == 0) {
        const float spacing[] = {SwipeHintMinimumIntervalOften, SwipeHintMinimumIntervalMedium,
                                 SwipeHintMinimumIntervalRare};
        return swipes >= 0 && swipes < 3 ? spacing[swipes] : never;
    }
    if (stage == 1) {
        const float spacing[] = {SwipeHintMinimumIntervalMedium, SwipeHintMinimumIntervalRare};
        return swipes >= 0 && swipes < 2 ? spacing[swipes] : never;
    }
    return never;
}

void HintManager::OnEnable() {
    // The event is static and can outlive this component, so the handler holds a Ref and does
    // nothing once the manager is gone. Swipes made while the manager is disabled are not counted.
    didSwipeToken_ = SwipeEvents::DidSwipe.Subscribe([self = host::Ref<HintManager>(this)] {
        if (auto* manager = self.Get())
            manager->OnDidSwipe();
    });
}

void HintManager::OnDisable() {
    SwipeEvents::DidSwipe.Unsubscribe(didSwipeToken_);
}

// Hintables in other scenes may live on, so the handlers must come off them here.
void HintManager::OnDestroy() {
    TearDownHintingForPage();
}

void HintManager::Start() {
    pageDragDownHintCount = 0;
    const std::string stored =
        host::Prefs::GetString(Keys::LastDateTimeAHintManagerExistedKey, Keys::LastDateTimeAHintManagerExistedDefault);
    const int64_t offset = host::Clock::LocalOffsetSeconds();
    auto last = host::DateTime::ParseRoundTrip(stored, offset);
    if (!last) {
        // Text that is not a date would otherwise stay for good and switch the monthly reset off.
        host::Log::Warning("Hint Manager: the stored date \"" + host::text::Excerpt(stored) +
                           "\" is not a round-trip date; it counts as the earliest date and is replaced.");
        last = host::DateTime();
    }
    const host::DateTime now = host::Clock::Now();
    // The month runs from the last stored day, not from the first use: with 3 May 09:00 stored, a
    // start after 3 June 09:00 clears both counts, and swipe and menu hints begin again as for a
    // new reader.
    if (last->AddMonths(1) < now) {
        host::Prefs::DeleteKey(Keys::SwipeHintSequencesCompletedCountKey);
        host::Prefs::DeleteKey(Keys::TitleMenuOpenedCountKey);
    }
    // The date only counts by its day: a page entry on the same day leaves the stored date (and the file) alone.
    if (stored.empty() || !host::DateTime::ParseRoundTrip(stored, offset) || last->Date() != now.Date())
        host::Prefs::SetString(Keys::LastDateTimeAHintManagerExistedKey, now.ToRoundTripString(offset));
}

void HintManager::SetupHintingForPage(Page& page) {
    std::vector<IHintable*> hintables;
    CollectHintables(page.GetObject(), hintables);
    SetupHintingForPage(hintables);
}

void HintManager::SetupHintingForPage(const std::vector<IHintable*>& hintablesOnPage) {
    // A page's entry steps can run twice; the sequence of the first set-up must not run on unseen.
    TearDownHintingForPage();
    // An IHintable that is not a component is left out, because the wrapper needs a Ref to notice
    // the end of its hintable.
    for (IHintable* hintable : hintablesOnPage)
        if (auto* component = dynamic_cast<host::Component*>(hintable))
            currentHintableWrappers.push_back(Wrap(*component));
    if (!persistentBuilt_)
        BuildPersistentWrappers();
    // The persistent wrappers are shared, not copied: their hint times and touched flags carry
    // over from page to page, while the page's own wrappers start afresh.
    currentHintableWrappers.insert(currentHintableWrappers.end(), persistentHintableWrappers.begin(),
                                   persistentHintableWrappers.end());
    for (const auto& wrapper : currentHintableWrappers)
        AppendWrapper(wrapper);
    runningHintSequence = StartTask(RunHintSequence());
}

void HintManager::BuildPersistentWrappers() {
    // The two scenes are searched once, at the first set-up; a hintable that appears in them later
    // is not picked up.
    persistentBuilt_ = true;
    for (const char* sceneName : {"Main", "Book overlay"}) {
        host::Scene* scene = host::SceneManager::GetSceneByName(sceneName);
        if (!scene)
            continue;
        std::vector<IHintable*> found;
        for (host::SceneObject* root : scene->RootObjects())
            CollectHintables(*root, found);
        for (IHintable* hintable : found)
            if (auto* component = dynamic_cast<host::Component*>(hintable))
                persistentHintableWrappers.push_back(Wrap(*component));
    }
}

void HintManager::AppendWrapper(const WrapperPtr& wrapper) {
    IHintable* hintable = wrapper->Hintable();
    if (!hintable)
        return;
    // Two handlers per hintable: this one postpones the hints of the whole page, the next one
    // marks only the touched hintable.
    wrapper->managerHandler = hintable->WasInteractedWith().Subscribe([self = host::Ref<HintManager>(this)] {
        if (auto* manager = self.Get())
            manager->lastInteractionTime = GameTime();
    });
    // Held weakly, so the subscription does not keep a wrapper alive after its page was torn down.
    wrapper->wrapperHandler = hintable->WasInteractedWith().Subscribe([weak = std::weak_ptr<HintableWrapper>(wrapper)] {
        if (auto w = weak.lock())
            w->OnWasInteractedWith();
    });
}

void HintManager::TearDownHintingForPage() {
    if (runningHintSequence)
        StopTask(runningHintSequence);
    runningHintSequence = {};
    // A hintable that has gone cannot be asked for its event, so it is skipped.
    for (const auto& wrapper : currentHintableWrappers)
        if (IHintable* hintable = wrapper->Hintable()) {
            hintable->WasInteractedWith().Unsubscribe(wrapper->managerHandler);
            hintable->WasInteractedWith().Unsubscribe(wrapper->wrapperHandler);
        }
    currentHintableWrappers.clear();
}

bool HintManager::MustWait() const {
    // After a touch at 42 seconds, hints stay away until 52.
    return GameTime() < lastInteractionTime + InitialHintDelay || InteractionBlockers::IsInteractionBlocked();
}

bool HintManager::TitleMenuHintAllowed() {
    return host::Prefs::GetInt(Keys::TitleMenuOpenedCountKey, Keys::TitleMenuOpenedCountDefault) == 0 &&
           pageDragDownHintCount < MaxPageDragDownHintCount;
}

// The strict comparison keeps the first of equal times, so among hintables never hinted the page's
// own come before the persistent ones. The pointer belongs to currentHintableWrappers and must not
// be kept past a teardown.
HintManager::HintableWrapper* HintManager::LeastRecentlyHinted(std::initializer_list<HintableType> types) const {
    HintableWrapper* best = nullptr;
    for (const auto& wrapper : currentHintableWrappers) {
        IHintable* hintable = wrapper->Hintable();
        if (!hintable || std::find(types.begin(), types.end(), hintable->Type()) == types.end() ||
            !hintable->WillingToHint())
            continue;
        if (!best || wrapper->lastHintTime < best->lastHintTime)
            best = wrapper.get();
    }
    return best;
}

void HintManager::HintRound() {
    const bool menu = TitleMenuHintAllowed();
    // One untouched mandatory picture is enough to hold back the swipe hint.
    const bool blockingTouchable =
        std::any_of(currentHintableWrappers.begin(), currentHintableWrappers.end(), [](const WrapperPtr& w) {
            IHintable* hintable = w->Hintable();
            return hintable && hintable->Type() == HintableType::MandatoryTouchable && !w->hasBeenInteractedWith;
        });
    bool swipe = false;
    if (!blockingTouchable && !BookSession::swipeIsDisabled) {
        if (HintableWrapper* swipeHintable = LeastRecentlyHinted({HintableType::PageSwipe})) {
            const int stage = host::Prefs::GetInt(Keys::SwipeHintSequencesCompletedCountKey,
                                                  Keys::SwipeHintSequencesCompletedCountDefault);
            swipe =
                GameTime() > swipeHintable->lastHintTime + SwipeHintSpacing(stage, currentBookSessionPageSwipeCount);
        }
    }
    // No hintable has this type, so a barred kind's place in the list matches nothing.
    constexpr auto none = static_cast<HintableType>(-1);
    // Permission only lets the swipe and the menu compete; the one hinted longest ago still wins.
    HintableWrapper* chosen =
        LeastRecentlyHinted({HintableType::OptionalTouchable, HintableType::MandatoryTouchable,
                             menu ? HintableType::PageDragDown : none, swipe ? HintableType::PageSwipe : none});
    if (chosen)
        chosen->HintAndUpdateLastHintTime();
}

host::FrameTask HintManager::RunHintSequence() {
    co_await host::WaitSeconds{InitialHintDelay};
    for (;;) {
        // Checked again on each frame, so a touch during the interval between rounds pushes the
        // next hint back too.
        while (MustWait())
            co_await host::NextFrameWait{};
        HintRound();
        co_await host::WaitSeconds{HintInterval};
    }
}

void HintManager::OnDidSwipe() {
    ++currentBookSessionPageSwipeCount;
    const int stage =
        host::Prefs::GetInt(Keys::SwipeHintSequencesCompletedCountKey, Keys::SwipeHintSequencesCompletedCountDefault);
    // Equality lets each stage be passed once. The third swipe moves stage 0 to 1, and as the
    // count is then already past 2, stage 2 has to wait for a manager that counts from zero again.
    if ((stage == 0 && currentBookSessionPageSwipeCount == 3) || (stage == 1 && currentBookSessionPageSwipeCount == 2))
        host::Prefs::SetInt(Keys::SwipeHintSequencesCompletedCountKey, stage + 1);
}

} // namespace Wendle::Engine
