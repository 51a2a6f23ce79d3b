#pragma once
#include <memory>
#include <string>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"

namespace host {
class RichTextLabel;
class VectorImage;
} // namespace host

namespace Orlind::App::Popups {

// A popup's button with a label and an icon, both set when the popup opens.
class DynamicButtonWithIcon : public host::Component {
public:
    host::Ref<host::RichTextLabel> buttonLabelGUI;
    host::Ref<host::VectorImage> buttonIcon;

    // An empty label hides the button. Otherwise it shows with the label and the packaged picture of that
    // name (no icon when there is none).
    void DefineButton(const std::string& label, const std::string& iconString);
    void DefineButton(const std::string& label, std::shared_ptr<const host::Sprite> iconSprite);

    void Fields(host::FieldVisitor& v) override;
};

} // namespace Orlind::App::Popups
