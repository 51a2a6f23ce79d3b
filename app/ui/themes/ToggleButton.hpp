#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App {

// A switch shown as two objects, of which the user sees one at a time: OnButton while on, OffButton while off.
class ToggleButton : public host::Component {
public:
    host::Ref<host::SceneObject> OnButton;
    host::Ref<host::SceneObject> OffButton;

    // Shows the object of that state and hides the other (either may be missing).
    void Show(bool on);

    void Fields(host::FieldVisitor& v) override;
};

} // namespace Orlind::App
