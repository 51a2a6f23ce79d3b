#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class SceneObject;
}

namespace Orlind::App::Carousels {

// One page dot: its animator shows the current page's dot apart from the others.
class CarouselDotController : public host::Component {
public:
    bool isDotActive() const { return active_; }
    // Writes the animator bools "IsActive" (the value) and "IsReady" (true).
    void SetDotActive(bool value);

private:
    bool active_ = false;
};

// A row of page dots, its children: rebuilt in the frame after a change of size or current page. One page
// shows no dots.
class PageDotIndicator : public host::Component {
public:
    host::Ref<host::SceneObject> dotsPrefab;
    int targetSize = 5;
    int targetIndex = 0;
    bool requireRebuild = true;

    void Fields(host::FieldVisitor& v) override;
    void SetIndicatorSize(int size);
    void SetIndicatorActive(int index);
    // The rebuild a frame runs; callers may run it at once.
    void Rebuild();

protected:
    void Update() override;
};

} // namespace Orlind::App::Carousels
