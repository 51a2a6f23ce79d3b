#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App {

class DarkModeController;
class ToggleButton;

// A dark-mode button: broadcasts "dark" (triggerDark) or "light" through the controller that was current when
// it was enabled. Every toggle stores the broadcast choice and shows it on its ToggleButton.
class DarkModeToggle : public host::Component {
public:
    host::Ref<host::Button> btn;
    bool triggerDark = true;
    host::Ref<ToggleButton> toggleButton;

    void OnDarkMode();
    void OnLightMode();

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    host::Ref<DarkModeController> controller_;
    host::EventToken darkToken_, lightToken_, clickToken_;
};

} // namespace Orlind::App
