#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace Orlind::App::Screens {

// On the root of every screen and overlay: when it is created (as its scene loads) it deactivates the screen
// or overlay it owns and registers it.
class ScreenController : public host::Component {
public:
    host::Ref<host::Component> ownedScreen;

    host::Component* Screen() const { return ownedScreen.Get(); }

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

// Marks the screen that is shown first.
class FirstScreen : public host::Component {};

} // namespace Orlind::App::Screens
