#pragma once
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Screens {

class SettingsMenuHeading;
class SettingsMenuHeadingExpandable;

// One row of the settings screen: its heading shows the translations of `headerText` and `descriptionText`
// (renewed on every language change) and `icon` (a packaged picture) when set; with an expandable heading
// and a body, the body shows while the row is open.
class SettingsMenuElementController : public host::Component {
public:
    host::Ref<SettingsMenuHeading> menuHeading;
    std::string headerText;
    std::string descriptionText;
    host::AssetRef icon;
    host::Ref<SettingsMenuHeadingExpandable> settingsToggle;
    host::Ref<host::SceneObject> toggleContent;

    void Fields(host::FieldVisitor& v) override;

    void OnToggleMenu(bool open);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Localize();
    host::EventToken localizeToken_, toggleToken_;
};

} // namespace Orlind::App::Screens
