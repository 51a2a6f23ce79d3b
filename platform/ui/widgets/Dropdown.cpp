/*
 * Keeps the option texts and a chosen index, and opens the list by copying a template object once
 * per option. The handles of those copies double as the open state: opening fills them, closing
 * destroys the copies and empties them. Choices from code and from item clicks meet in one setter,
 * which clamps, updates the caption and then notifies.
 */
#include "ui/widgets/Dropdown.hpp"

#include <algorithm>

#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/widgets/Button.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Dropdown, "Host.Dropdown");

void Dropdown::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("captionText", captionText);
    v.Field("template", itemTemplate);
    v.Field("options", options_);
    v.Field("value", value_);
}

void Dropdown::Start() {
    // Brings a loaded value into the range of the loaded options and fills the caption without
    // raising the event.
    Set(value_, false);
}

void Dropdown::ClearOptions() {
    Hide();
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    // An open list would lack the new options, so it is closed. The chosen index stays valid
    // because options are only appended.
    Hide();
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // Without options this is 0, so every index becomes 0. With three options, 7 becomes 2 and -1
    // becomes 0.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    index = std::clamp(index, 0, last);
    const bool changed = index != value_;
    value_ = index;
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Raise(value_);
}

void Dropdown::RefreshShownValue() {
    if (auto* caption = captionText.Get())
        caption->SetText(value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string());
}

void Dropdown::Show() {
    SceneObject* item = itemTemplate.Get();
    if (IsExpanded() || !item || !IsActiveAndEnabled() || !IsInteractable())
        return;
    // The click handlers capture this handle instead of a bare pointer, so they can tell when the
    // dropdown is gone.
    Ref<Dropdown> self(this);
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        SceneObject& copy = Instantiate(*item, item->Parent());
        copy.SetName(options_[i]);
        if (auto* label = copy.GetComponentInChildren<RichTextLabel>(true))
            label->SetText(options_[i]);
        if (auto* button = copy.GetComponent<Button>())
            button->onClick.Subscribe([self, i] {
                if (!self)
                    return;
                // Closed before the choice is made, so onValueChanged handlers find the list
                // closed.
                self->Hide();
                self->SetValue(i);
            });
        // Activated last, once the name, label and click handler are in place.
        copy.SetActive(true);
        items_.push_back(Ref<SceneObject>(&copy));
    }
}

void Dropdown::Hide() {
    for (auto& item : items_)
        if (auto* object = item.Get())
            Destroy(object);
    items_.clear();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // The items sit under the template's parent, which need not be below this object, so they are
    // removed explicitly.
    Hide();
    Selectable::OnDisable();
}

} // namespace host
