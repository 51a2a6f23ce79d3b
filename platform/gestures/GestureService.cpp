/*
 * Feeds the frame's touches to the added recognisers and settles which of them may run together.
 * An Installer owns the service and hooks Feed into the input phase. Feed asks MayBegin before
 * each recogniser's turn and, once a continuous one begins, cancels the discrete ones still
 * waiting.
 */
#include "gestures/GestureService.hpp"

#include <algorithm>

#include "input/Input.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace host {

namespace {
std::weak_ptr<GestureService::Installer>& Installed() {
    // Held weakly, so Existing can find the service without creating it or keeping it alive.
    static std::weak_ptr<GestureService::Installer> installed;
    return installed;
}
} // namespace

struct GestureService::Installer {
    GestureService service;
    EventToken hook;
    static void Install(Runtime& runtime, const std::shared_ptr<Installer>& state) {
        Installed() = state;
        // The input phase hooks run in the order added: the touches first, then the gestures.
        Input::EnsureInstalled();
        state->hook = runtime.AddHook(FramePhase::Input, [state] { state->service.Feed(); });
    }
};

GestureService* GestureService::Get() {
    auto* installed = RuntimeLocal<Installer>::Get();
    return installed ? &installed->service : nullptr;
}

GestureService* GestureService::Existing() {
    auto live = Installed().lock();
    return live && Runtime::Exists() ? &live->service : nullptr;
}

void GestureService::Add(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (recognizer && !Contains(recognizer))
        recognizers_.push_back(recognizer);
}

void GestureService::Remove(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end())
        return;
    // Erased before the handler runs, so a handler that asks Contains already gets false.
    recognizers_.erase(it);
    if (recognizer->endsWhenRemoved && recognizer->InProgress()) {
        recognizer->deltaX = recognizer->deltaY = 0;
        recognizer->Drive(GestureState::Ended);
    }
    recognizer->Reset();
}

bool GestureService::Contains(const std::shared_ptr<GestureRecognizer>& recognizer) const {
    return std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end();
}

bool GestureService::MayBegin(const GestureRecognizer& r) const {
    if (r.allowSimultaneousWithAll)
        return true;
    for (auto& other : recognizers_) {
        if (other.get() == &r || !other->InProgress() || other->allowSimultaneousWithAll)
            continue;
        // Only two continuous gestures may overlap: a scale may begin during a pan, but a tap may
        // not, and a long press under way blocks a pan.
        if (!(r.IsContinuous() && other->IsContinuous()))
            return false;
    }
    return true;
}

void GestureService::Feed() {
    const auto& touches = Input::Touches();
    double now = Clock::UnscaledTime();
    // Handlers may change the list, so a copy is walked; it also keeps each recogniser alive for
    // its turn. Contains skips those removed earlier in the frame.
    auto walk = recognizers_;
    for (auto& r : walk) {
        if (!Contains(r))
            continue;
        bool wasInProgress = r->InProgress();
        // MayBegin is worked out just before each turn, so a gesture begun earlier in this frame
        // already counts and the order of adding decides ties. The recognisers cancelled below are
        // not in progress, so no handler runs while the live list is walked.
        r->Process(touches, now, MayBegin(*r));
        // A continuous gesture that begins claims the fingers from the taps and presses still possible.
        if (!wasInProgress && r->InProgress() && r->IsContinuous() && !r->allowSimultaneousWithAll)
            for (auto& other : recognizers_)
                if (other != r && !other->IsContinuous() && !other->InProgress() && !other->allowSimultaneousWithAll)
                    other->Cancel();
    }
}

} // namespace host
