#pragma once
#include <functional>

#include "app/ui/screenframework/Overlay.hpp"
#include "event/Event.hpp"
#include "localization/Localize.hpp"

namespace host {
class Button;
class RectTransform;
class RichTextLabel;
} // namespace host

namespace Orlind::App::Popups {

// Tells the reader that a title needs a newer app: its accept button opens the app's page in the app store
// and leaves the gate open; its cancel button closes it. On a phone its panel is shown larger.
class VersionGateOverlay : public Screens::Overlay<VersionGateOverlay> {
public:
    host::Ref<host::Button> acceptButton;
    host::Ref<host::Button> cancelButton;
    host::Ref<host::RichTextLabel> title;
    host::Ref<host::RichTextLabel> description;
    host::LocalizedString acceptButtonText;
    host::LocalizedString titleText;
    host::LocalizedString descriptionText;
    host::Ref<host::RectTransform> resizeOnDeviceRectTransform;
    float resizeOnPhone = 1.2f;
    host::Ref<host::SceneObject> blueManAnimator;

    void Open() override;
    void Close(std::function<void()> onCloseAnimationFinish) override;
    using Overlay::Close;
    void Accept();

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken acceptToken_;
    host::EventToken cancelToken_;
};

} // namespace Orlind::App::Popups
