#pragma once
#include <vector>

#include "engine/graph/Listener.hpp"
#include "math/Math.hpp"
#include "objects/SceneObject.hpp"
#include "physics2d/Collider2D.hpp"

namespace Wendle::Engine {

// Starts its chain when an accepted picture is dragged and let go over its collider, and can pull the
// picture into place. Only the release of a picture that was dragged there counts: a later tap elsewhere, or
// on the picture once it lies there, drops nothing. At most one drop is handled per release.
class DropListener : public Listener {
public:
    WENDLE_NODE_INFO("Drop Input", "Layers", false)

    // A pull of a dropped picture to the listener: about 10 world units a second, eased at both ends.
    struct MovementHandle {
        host::Ref<host::SceneObject> transform;
        host::Vector2 start{};
        host::Vector2 target{};
        float t = 0;
        float speed = 0;
        // Advances the pull by dt seconds and places the picture (z = 0); a zero distance ends at once.
        void Move(float dt);
    };

    std::vector<host::Ref<host::SceneObject>> acceptedLayers;
    bool snapToPosition = false;
    host::Ref<host::Collider2D> ownCollider;
    host::Ref<Action> onDropped;

    std::vector<host::Ref<host::Collider2D>> otherColliders;
    std::vector<MovementHandle> movingLayers;

    BookMetadata::EngineVersion GetMinimumVersion() const override;
    std::string ToString() const override { return "Start action when element is touched"; }
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

} // namespace Wendle::Engine
