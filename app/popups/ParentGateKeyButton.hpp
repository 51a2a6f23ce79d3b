#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
}

namespace Orlind::App::Popups {

class ParentGateOverlay;

// Binds a keypad button of the parental gate to the gate's OnButtonPressed with its digit. Subscribed while
// enabled.
class ParentGateKeyButton : public host::Component {
public:
    host::Ref<ParentGateOverlay> gate;
    int keyValue = 0;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Ref<host::Button> button_;
    host::EventToken token_;
};

} // namespace Orlind::App::Popups
