/*
 * Shows or hides a popup's button according to its label and fills in its text and picture. The
 * overload that takes a picture name loads the sprite and passes it to the other one, which does
 * the rest.
 */
#include "app/popups/DynamicButtonWithIcon.hpp"

#include "app/popups/PackagedSprites.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Popups {

void DynamicButtonWithIcon::DefineButton(const std::string& label, const std::string& iconString) {
    // Tested before the call below so that no picture is loaded for a button that stays hidden. A
    // hidden button keeps its former text and icon.
    if (label.empty()) {
        GetObject().SetActive(false);
        return;
    }
    DefineButton(label, LoadPackagedSprite(iconString));
}

void DynamicButtonWithIcon::DefineButton(const std::string& label, std::shared_ptr<const host::Sprite> iconSprite) {
    if (label.empty()) {
        GetObject().SetActive(false);
        return;
    }
    GetObject().SetActive(true);
    if (auto* text = buttonLabelGUI.Get())
        text->SetText(label);
    // A null sprite is passed on as well, so that the icon of an earlier use does not remain
    // beside the new label.
    if (auto* icon = buttonIcon.Get())
        icon->SetSprite(std::move(iconSprite));
}

void DynamicButtonWithIcon::Fields(host::FieldVisitor& v) {
    v.Field("buttonLabelGUI", buttonLabelGUI);
    v.Field("buttonIcon", buttonIcon);
}

HOST_REGISTER_COMPONENT(DynamicButtonWithIcon, "DynamicButtonWithIcon");

} // namespace Orlind::App::Popups
