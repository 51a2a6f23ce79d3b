#pragma once
#include "objects/Component.hpp"

namespace host {
class Camera;
}

namespace Wendle::Engine {

// A page's camera viewport as the page sees it: the component whose object the page switches on and off with
// its content, and the camera the page is drawn with. A component itself, so that a scene file's reference to
// anything else is refused as the wrong type; the camera folder's PageCameraViewport is the one kind.
class IPageViewport : public host::Component {
public:
    // The page's camera; null while the object has none.
    virtual host::Camera* Cam() = 0;
};

} // namespace Wendle::Engine
