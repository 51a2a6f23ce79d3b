#pragma once
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/RectTransform.hpp"

namespace Orlind::App::Screens {

// When created: takes every child of `rootInterface` as a canvas and every child of a canvas as a screen,
// shows only the screens marked first and stretches each screen over its canvas.
class ArrangeScreens : public host::Component {
public:
    host::Ref<host::RectTransform> rootInterface;
    std::vector<host::Ref<host::SceneObject>> listOfCanvases;
    std::vector<host::Ref<host::SceneObject>> listOfScreens;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

} // namespace Orlind::App::Screens
