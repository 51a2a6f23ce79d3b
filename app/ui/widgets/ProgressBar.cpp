/*
 * Fills a bar by moving anchors, and shows timed info bubbles. For a bubble, showInfoBubble raises
 * an event kept by the runtime, the managers that subscribed in Start pass the text to Show, and
 * Show restarts the countdown that hides the bubble. A message raised before a manager has
 * subscribed is not kept for it.
 */
#include "app/ui/widgets/ProgressBar.hpp"

#include <algorithm>
#include <cmath>

#include "registry/ComponentRegistry.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(ProgressBar, "ProgressBar");
HOST_REGISTER_COMPONENT(BubbleNotificationManager, "BubbleNotificationManager");

void ProgressBar::Fields(host::FieldVisitor& v) {
    v.Field("counterScaledChild", counterScaledChild);
}

void ProgressBar::SetFilledAmount(float amount) {
    // The finite test comes first because clamping would let a NaN through. Infinity also ends as
    // 0, not as 1.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (auto* self = GetObject().GetComponent<host::RectTransform>())
        self->SetAnchorMax({amount, self->AnchorMax().y});
    // With left anchors at 0, an amount of 0.25 makes the bar a quarter wide and puts the child's
    // right anchor at 4, which is the full width again. An amount of 0 has no inverse, so the
    // child keeps its last anchor.
    if (auto* child = counterScaledChild.Get(); child && amount > 0)
        child->SetAnchorMax({1 / amount, child->AnchorMax().y});
}

namespace {
struct BubbleEvent {
    host::Event<const std::string&> event;
    host::EventToken hook;
    static void Install(host::Runtime& runtime, const std::shared_ptr<BubbleEvent>& state) {
        // The hook holds the state for the runtime's life.
        state->hook = runtime.AddHook(host::FramePhase::PollIO, [state] {});
    }
};
} // namespace

host::Event<const std::string&>* BubbleNotificationManager::showInfoBubbleEnvent() {
    auto* state = host::RuntimeLocal<BubbleEvent>::Get();
    return state ? &state->event : nullptr;
}

void BubbleNotificationManager::showInfoBubble(const std::string& text) {
    if (auto* e = showInfoBubbleEnvent(); e && e->HasSubscribers())
        e->Raise(text);
}

void BubbleNotificationManager::Fields(host::FieldVisitor& v) {
    v.Field("textContentGUI", textContentGUI);
    v.Field("bubbleContainer", bubbleContainer);
}

void BubbleNotificationManager::Start() {
    if (auto* e = showInfoBubbleEnvent()) {
        host::Ref<BubbleNotificationManager> self(this);
        token_ = e->Subscribe([self](const std::string& text) {
            if (auto* s = self.Get())
                s->Show(text);
        });
    }
}

void BubbleNotificationManager::OnDestroy() {
    if (auto* e = showInfoBubbleEnvent())
        e->Unsubscribe(token_);
}

void BubbleNotificationManager::Show(const std::string& text) {
    if (auto* label = textContentGUI.Get())
        label->SetText(text);
    if (auto* bubble = bubbleContainer.Get())
        bubble->SetActive(true);
    // Without this, the older countdown would hide the newer text early: a message arriving after
    // 30 of the 35 seconds would vanish 5 seconds later.
    StopTask(hideTask_);
    if (GetObject().ActiveInHierarchy())
        hideTask_ = StartTask(HideLater());
}

host::FrameTask BubbleNotificationManager::HideLater() {
    co_await host::WaitSeconds{ShowSeconds};
    if (auto* bubble = bubbleContainer.Get())
        bubble->SetActive(false);
}

} // namespace Orlind::App::UI
