/*
 * Keeps a pair of pictures in step with a toggle, and lets a toggle group report which of its
 * toggles is on. Start subscribes to the toggle and OnEnable reads its value again; both paths end
 * in Show, which switches the pictures. An empty reference is tolerated: the step that needs it is
 * skipped.
 */
#include "app/ui/widgets/SpriteStateToggle.hpp"

#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(SpriteStateToggle, "SpriteStateToggle");
HOST_REGISTER_COMPONENT(ControlledSpriteStateToggle, "ControlledSpriteStateToggle");
HOST_REGISTER_COMPONENT(BetterToggleGroup, "BetterToggleGroup");

void SpriteStateToggle::Fields(host::FieldVisitor& v) {
    v.Field("onImage", onImage);
    v.Field("offImage", offImage);
    v.Field("toggle", toggle);
}

void SpriteStateToggle::Show(bool state) {
    if (auto* on = onImage.Get())
        on->SetActive(state);
    if (auto* off = offImage.Get())
        off->SetActive(!state);
}

void SpriteStateToggle::Start() {
    auto* t = toggle.Get();
    if (!t || !ListensToToggle())
        return;
    // The handler looks the component up through a Ref on every call, so a change raised after it
    // is gone does nothing.
    host::Ref<SpriteStateToggle> self(this);
    handler_ = t->onValueChanged.Subscribe([self](bool on) {
        if (auto* s = self.Get())
            s->Show(on);
    });
}

void SpriteStateToggle::OnEnable() {
    if (auto* t = toggle.Get())
        Show(t->IsOn());
}

void SpriteStateToggle::OnDestroy() {
    if (auto* t = toggle.Get())
        t->onValueChanged.Unsubscribe(handler_);
}

void SpriteStateToggle::SetValue(bool state) {
    if (auto* t = toggle.Get())
        t->SetIsOn(state);
    // A controlled toggle has no subscription that would call Show, so its pictures depend on this
    // direct call.
    Show(state);
}

host::EventToken SpriteStateToggle::AddListener(std::function<void(bool)> callback) {
    auto* t = toggle.Get();
    return t ? t->onValueChanged.Subscribe(std::move(callback)) : host::EventToken{};
}

void SpriteStateToggle::RemoveListener(host::EventToken& token) {
    if (auto* t = toggle.Get())
        t->onValueChanged.Unsubscribe(token);
}

host::Toggle* BetterToggleGroup::Active() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void BetterToggleGroup::Start() {
    ToggleGroup::Start();
    host::Ref<BetterToggleGroup> self(this);
    // Only the children present now are subscribed. A switch that flips two toggles calls
    // DoOnChange twice, once for each change.
    for (host::SceneObject* child : GetObject().Children()) {
        auto* t = child->GetComponent<host::Toggle>();
        if (!t) {
            host::Log::Error("The toggle group's child " + child->Name() + " has no toggle.");
            continue;
        }
        t->onValueChanged.Subscribe([self](bool) {
            if (auto* s = self.Get())
                s->DoOnChange(s->Active());
        });
    }
}

} // namespace Orlind::App::UI
