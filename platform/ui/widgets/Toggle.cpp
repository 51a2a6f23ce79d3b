/*
 * Implements a toggle together with the group that keeps its toggles exclusive. An enabled toggle
 * registers with its group, and Set, the path of clicks and code alike, asks the group before
 * switching off and tells it after switching on. The group holds Ref handles and checks each
 * before using it.
 */
#include "ui/widgets/Toggle.hpp"

#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/ToggleGroup.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Toggle, "Host.Toggle");
HOST_REGISTER_COMPONENT(ToggleGroup, "Host.ToggleGroup");

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("isOn", isOn_);
    v.Field("group", group_);
}

void Toggle::OnEnable() {
    if (auto* g = group_.Get()) {
        g->RegisterToggle(*this);
        // A toggle already on when enabled turns the others off silently; joining through SetGroup
        // raises their events instead.
        if (isOn_)
            g->NotifyToggleOn(*this, false);
    }
}
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* g = group_.Get())
        g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group)
        return;
    if (auto* old = group_.Get())
        old->UnregisterToggle(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_)
        return;
    auto* g = group_.Get();
    // With A alone on in the group, Set(false) on A finds one active toggle and is refused, even
    // when called without notify.
    if (g && IsActiveAndEnabled() && isOn_ && !value && !g->allowSwitchOff && g->ActiveToggles().size() <= 1)
        return; // the only one on stays on
    isOn_ = value;
    // The others go off first, so this toggle's own handlers see the group already settled.
    if (g && value && IsActiveAndEnabled())
        g->NotifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.Raise(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Fields(FieldVisitor& v) {
    v.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    for (auto& r : toggles_)
        if (r.Get() == &t)
            return;
    toggles_.emplace_back(&t);
}
void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also drops entries whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // Works on a copy because a handler raised below may register or unregister toggles, which
    // would invalidate the iteration.
    auto list = toggles_;
    for (auto& r : list)
        if (auto* t = r.Get(); t && t != &on && t->isOn_) {
            // Writes the flag directly, so Set's refusal to switch off does not apply here.
            t->isOn_ = false;
            if (notify)
                t->onValueChanged.Raise(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (auto* t = r.Get(); t && t->IsOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn())
        return;
    // Picks in registration order; with no enabled toggle the group stays all off.
    for (auto& r : toggles_)
        if (auto* t = r.Get(); t && t->IsActiveAndEnabled()) {
            t->SetIsOn(true);
            return;
        }
}

} // namespace host
