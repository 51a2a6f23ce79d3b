#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {
class Camera;
class RectTransform;
} // namespace host

// Stretches its canvas rectangle over what the page camera shows. While the page is zoomed it holds still
// unless FitWhileZooming is set. Its type is in the global namespace, as the scenes name it.
class FitCanvasToScreen : public host::Component {
public:
    bool FitWhileZooming = false;
    host::Ref<host::Camera> cam;
    host::Ref<host::RectTransform> rectTransform;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;
};
