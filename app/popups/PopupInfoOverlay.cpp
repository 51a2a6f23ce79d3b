/*
 * Fills the popup's widgets from plain strings and opens it last, when the content is already in
 * place. Whether a label is present decides both the button row and whether the content area
 * catches touches. Widgets missing from the scene are skipped.
 */
#include "app/popups/PopupInfoOverlay.hpp"

#include "app/popups/PackagedSprites.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Graphic.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Popups {

void PopupInfoOverlay::OpenPopup(const std::string& title, const std::string& content, const std::string& topIcon,
                                 const std::string& buttonOneLabel, const std::string& buttonTwoLabel,
                                 const std::string& buttonOneIcon, const std::string& buttonTwoIcon) {
    auto& animation = Animation();
    // Hides the element the animation held before swapping in the default one, so two panels do
    // not show together.
    if (auto* current = animation.popupElement.Get())
        current->SetActive(false);
    animation.popupElement = popupDefaultElement;
    if (auto* panel = popupDefaultElement.Get())
        panel->SetActive(true);

    const bool withButtons = !buttonOneLabel.empty() || !buttonTwoLabel.empty();
    if (auto* container = buttonsContainer.Get())
        container->SetActive(withButtons);
    if (withButtons) {
        if (auto* one = buttonOne.Get())
            one->DefineButton(buttonOneLabel, buttonOneIcon);
        if (auto* two = buttonTwo.Get())
            two->DefineButton(buttonTwoLabel, buttonTwoIcon);
    }
    // Labels "OK" and "" make the content area catch touches; two empty labels let them through.
    if (auto* group = popupContentGroup.Get())
        group->raycastTarget = withButtons;

    if (auto* text = textContentGUI.Get())
        text->SetText(content);
    if (auto* heading = titleGUI.Get())
        heading->SetText(title);

    if (auto* image = icon.Get()) {
        auto sprite = LoadPackagedSprite(topIcon);
        // Without a sprite the image is hidden, so an icon from an earlier opening does not
        // linger. The test comes before the move, which empties the pointer.
        image->GetObject().SetActive(sprite != nullptr);
        if (sprite)
            image->SetSprite(std::move(sprite));
    }
    Open();
}

void PopupInfoOverlay::Fields(host::FieldVisitor& v) {
    Overlay::Fields(v);
    v.Field("popupDefaultElement", popupDefaultElement);
    v.Field("icon", icon);
    v.Field("titleGUI", titleGUI);
    v.Field("textContentGUI", textContentGUI);
    v.Field("buttonsContainer", buttonsContainer);
    v.Field("buttonOne", buttonOne);
    v.Field("buttonTwo", buttonTwo);
    v.Field("popupContentGroup", popupContentGroup);
}

HOST_REGISTER_COMPONENT(PopupInfoOverlay, "PopupInfoOverlay");

} // namespace Orlind::App::Popups
