/*
 * Shows a row's texts and icon, and keeps the open state of an expandable row. A tap goes from the
 * toggle through ExpandMenu, which stores the state, turns the arrow and raises OnToggleMenu for
 * whoever shows the body. Parts that are not set are skipped.
 */
#include "app/screens/SettingsMenuHeading.hpp"

#include "math/Math.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Toggle.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(SettingsMenuHeading, "SettingsMenuHeading");
HOST_REGISTER_COMPONENT(SettingsMenuHeadingExpandable, "SettingsMenuHeadingExpandable");

void SettingsMenuHeading::Fields(host::FieldVisitor& v) {
    v.Field("headingTextField", headingTextField);
    v.Field("descriptionTextField", descriptionTextField);
    v.Field("iconImage", iconImage);
}

void SettingsMenuHeading::SetTexts(const std::string& head, const std::string& desc) {
    if (auto* label = headingTextField.Get())
        label->SetText(head);
    if (auto* label = descriptionTextField.Get())
        label->SetText(desc);
}

void SettingsMenuHeading::SetIcon(std::shared_ptr<const host::Sprite> sprite) {
    if (auto* image = iconImage.Get())
        image->SetSprite(std::move(sprite));
}

void SettingsMenuHeadingExpandable::Fields(host::FieldVisitor& v) {
    v.Field("toggleButton", toggleButton);
    v.Field("expandedIndicator", expandedIndicator);
}

void SettingsMenuHeadingExpandable::OnEnable() {
    // Every enabling starts shut, whatever the state was before. It runs ahead of the subscription
    // and still raises OnToggleMenu(false).
    ExpandMenu(false);
    host::Ref<SettingsMenuHeadingExpandable> self(this);
    if (auto* toggle = toggleButton.Get())
        toggleToken_ = toggle->onValueChanged.Subscribe([self](bool on) {
            if (self)
                self->ExpandMenu(on);
        });
}

void SettingsMenuHeadingExpandable::OnDisable() {
    if (auto* toggle = toggleButton.Get())
        toggle->onValueChanged.Unsubscribe(toggleToken_);
}

void SettingsMenuHeadingExpandable::ExpandMenu(bool open) {
    // Stored before the event is raised, so a subscriber that asks IsOpen() gets the new state.
    // For a tap on a shut row, `open` is true: the arrow goes from 180 to 0 degrees and
    // OnToggleMenu(true) follows.
    open_ = open;
    if (auto* arrow = expandedIndicator.Get())
        arrow->GetObject().SetLocalRotation(host::Quaternion::Euler(0, 0, open ? 0.0f : 180.0f));
    // The toggle shows the same state, so that the next tap always flips it.
    if (auto* toggle = toggleButton.Get())
        toggle->SetIsOnWithoutNotify(open);
    // Raised on every call, even when the state has not changed, so subscribers must accept the
    // same value twice.
    OnToggleMenu.Raise(open);
}

} // namespace Orlind::App::Screens
