#pragma once
#include <memory>
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Image;
class RectTransform;
class RichTextLabel;
struct Sprite;
class Toggle;
} // namespace host

namespace Orlind::App::Screens {

// The heading of one settings row: its title, a line that describes it and an icon.
class SettingsMenuHeading : public host::Component {
public:
    host::Ref<host::RichTextLabel> headingTextField;
    host::Ref<host::RichTextLabel> descriptionTextField;
    host::Ref<host::Image> iconImage;

    void Fields(host::FieldVisitor& v) override;

    void SetTexts(const std::string& head, const std::string& desc);
    void SetIcon(std::shared_ptr<const host::Sprite> sprite);
};

// A heading that folds its row open and shut with a toggle; its arrow points down while open.
class SettingsMenuHeadingExpandable : public host::Component {
public:
    using ToggleMenuDelegate = host::Event<bool>;

    host::Ref<host::Toggle> toggleButton;
    host::Ref<host::RectTransform> expandedIndicator;
    ToggleMenuDelegate OnToggleMenu;

    void Fields(host::FieldVisitor& v) override;

    // Turns the arrow (0 degrees open, 180 shut), sets the toggle to match and raises OnToggleMenu(open).
    void ExpandMenu(bool open);
    bool IsOpen() const { return open_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken toggleToken_;
    bool open_ = false;
};

} // namespace Orlind::App::Screens
