#pragma once
#include <map>

#include "engine/metadata/Version.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Collider2D.hpp"
#include "render/Camera.hpp"
#include "render/Renderer.hpp"

namespace Wendle::Engine {

// A picture the finger that grabbed it carries freely; among overlapping pictures under one finger, the one
// with the highest sorting order is grabbed. While it is held, page swiping is off; on release it returns
// to the page's own setting. A second finger down freezes the drag until one finger is down again; a finger
// that lifts or is cancelled always lets its picture go, whatever else is down.
class DraggableElement : public host::Component, public IMinimumVersion {
public:
    host::Ref<host::Camera> cam;
    host::Vector3 offset{};
    host::Ref<host::Collider2D> coll;
    host::Ref<host::Renderer> rend;

    // The finger (-1 for the mouse) to the element holding it, shared by the book's elements; entries are only
    // ever emptied.
    static std::map<int, host::Ref<DraggableElement>>& draggingElementsByFingerId();

    void TouchDown(host::Vector3 p, int finger);
    void TouchMove(host::Vector3 p, int finger);
    void TouchUp(int finger);
    int SortingOrder() const { return rend ? rend->sortingOrder : 0; }

    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 26}; }
    void Fields(host::FieldVisitor& v) override;
    // Before the other frame steps, so that drop targets see this frame's release.
    std::optional<int> ExecutionOrder() const override { return -100; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::optional<host::Vector3> PointerWorldPoint(host::Vector2 screen) const;
    bool moved_ = false;
};

} // namespace Wendle::Engine
