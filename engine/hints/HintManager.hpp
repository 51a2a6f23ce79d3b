#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/hints/IHintable.hpp"
#include "engine/pages/IPageHintScheduler.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

// Schedules the hints of the current page while the reader does nothing: touchable pictures pulse, the page
// nudges to show it can be swiped, the title menu peeks down. Pages hand it their hintables on entry and
// take them back on exit; the hintables of the book main scene and of the in-title overlay are added to
// every page's. Counters in the preferences store make swipe and menu hints rarer as the reader learns.
class HintManager : public host::Component, public IPageHintScheduler {
public:
    static constexpr float InitialHintDelay = 10;
    static constexpr float HintInterval = 5;
    static constexpr float SwipeHintMinimumIntervalOften = 10;
    static constexpr float SwipeHintMinimumIntervalMedium = 40;
    static constexpr float SwipeHintMinimumIntervalRare = 120;
    static constexpr int MaxPageDragDownHintCount = 5;

    // Title-menu hints since the manager's first frame.
    static inline host::RuntimeValue<int> pageDragDownHintCount{0};

    // One hintable of a page set-up, with when it was last hinted (game time; 0 = never) and whether the
    // reader has touched it.
    struct HintableWrapper {
        host::Ref<host::Component> hintable;
        float lastHintTime = 0;
        bool hasBeenInteractedWith = false;
        host::EventToken managerHandler;
        host::EventToken wrapperHandler;

        // The hintable, while it lives.
        IHintable* Hintable() const;
        void OnWasInteractedWith() { hasBeenInteractedWith = true; }
        void HintAndUpdateLastHintTime();
    };
    using WrapperPtr = std::shared_ptr<HintableWrapper>;

    // The current page's wrappers followed by the persistent ones.
    const std::vector<WrapperPtr>& CurrentHintableWrappers() const { return currentHintableWrappers; }
    float LastInteractionTime() const { return lastInteractionTime; }
    int CurrentBookSessionPageSwipeCount() const { return currentBookSessionPageSwipeCount; }

    void SetupHintingForPage(Page& page) override;
    // The same with the page's hintables given directly.
    void SetupHintingForPage(const std::vector<IHintable*>& hintablesOnPage);
    void TearDownHintingForPage() override;

    // The least time between swipe hints at a learning stage (swipe-hint sequences completed) after a number
    // of swipes in this opening; infinity for none at all.
    static float SwipeHintSpacing(int stage, int swipes);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    host::FrameTask RunHintSequence();
    bool MustWait() const;
    void HintRound();
    // The least recently hinted willing wrapper of one of the types; nullptr when none qualifies.
    HintableWrapper* LeastRecentlyHinted(std::initializer_list<HintableType> types) const;
    static bool TitleMenuHintAllowed();
    void OnDidSwipe();
    void AppendWrapper(const WrapperPtr& wrapper);
    void BuildPersistentWrappers();

    std::vector<WrapperPtr> persistentHintableWrappers;
    bool persistentBuilt_ = false;
    std::vector<WrapperPtr> currentHintableWrappers;
    host::FrameTaskId runningHintSequence;
    float lastInteractionTime = 0;
    int currentBookSessionPageSwipeCount = 0;
    host::EventToken didSwipeToken_;
};

} // namespace Wendle::Engine
