#pragma once
#include <string>

#include "app/popups/DynamicButtonWithIcon.hpp"
#include "app/ui/screenframework/Overlay.hpp"

namespace host {
class Graphic;
class RichTextLabel;
class VectorImage;
} // namespace host

namespace Orlind::App::Popups {

// The information popup: a title, a text, an optional icon on top and up to two buttons. The scene makes
// its buttons close it; without buttons a tap anywhere closes it (the content area lets touches through to
// the background, which closes the popup).
class PopupInfoOverlay : public Screens::Overlay<PopupInfoOverlay> {
public:
    host::Ref<host::SceneObject> popupDefaultElement;
    host::Ref<host::VectorImage> icon;
    host::Ref<host::RichTextLabel> titleGUI;
    host::Ref<host::RichTextLabel> textContentGUI;
    host::Ref<host::SceneObject> buttonsContainer;
    host::Ref<DynamicButtonWithIcon> buttonOne;
    host::Ref<DynamicButtonWithIcon> buttonTwo;
    host::Ref<host::Graphic> popupContentGroup;

    // Fills the popup and opens it. Empty texts stand for missing ones. The buttons show only when at least
    // one of them has a label: a button without a label is hidden even with an icon, and a popup whose
    // buttons would all be hidden has none, so that a tap anywhere still closes it.
    void OpenPopup(const std::string& title, const std::string& content, const std::string& topIcon,
                   const std::string& buttonOneLabel, const std::string& buttonTwoLabel,
                   const std::string& buttonOneIcon, const std::string& buttonTwoIcon);

    void Fields(host::FieldVisitor& v) override;
};

} // namespace Orlind::App::Popups
