#pragma once
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {
class Camera;
class Canvas;
} // namespace host

namespace Wendle::Engine {

class PageCameraViewport;

// Sizes a world-space canvas to the page's visible rectangle (times referenceResolusion canvas units per
// world unit) and keeps it at the camera's x and y.
class WorldspaceScaler : public host::Component {
public:
    float referenceResolusion = 100;
    host::Ref<host::Canvas> canvas;
    host::Ref<host::Camera> cam;
    host::Vector2 lastRectSize{};
    host::Ref<PageCameraViewport> pageCameraViewport;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    host::Vector2 CanvasSize() const;
    void Apply(host::Vector2 size);
};

} // namespace Wendle::Engine
