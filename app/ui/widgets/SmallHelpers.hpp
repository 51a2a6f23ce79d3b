#pragma once
#include <string>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Collider2D.hpp"
#include "physics2d/TriggerHandler2D.hpp"
#include "render/RenderTexture.hpp"
#include "ui/Graphic.hpp"

namespace Orlind::App::UI {

// An invisible touch area: a graphic that never builds a mesh or material, so it draws nothing, yet takes
// pointer hits over its rectangle.
class InvisibleGraphic : public host::Graphic {
public:
    static constexpr bool DrawsAnything = false;
};

// Swaps a scene sprite for the same picture as a vector image on the interface, on its first frame, and
// removes itself: it gives the object a rect when it has none, and moves the sprite and colour over.
class ReplaceSpriteRendererWithSvgImage : public host::Component {
public:
    bool ping = false;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
};

// A background shape that climbs out of the way: after every physics step in which its trigger touches
// `shapeDown`, it rises by 10 from the position it had when created, further each step, until they no longer
// touch. As the physics world pairs only touches with a dynamic body, one of the two shapes carries one (with
// no gravity).
class BackgroundShapeMove : public host::Component, public host::ITriggerHandler2D {
public:
    static constexpr float Step = 10;
    host::Ref<host::Collider2D> shapeDown;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnTriggerStay2D(host::Collider2D& other) override;

private:
    host::Ref<host::Collider2D> thisShape;
    host::Vector2 position{};
};

// Clears its render texture to transparent black (the colour only) whenever enabled.
class ClearOnEnable : public host::Component {
public:
    host::RenderTexture destinationTexture;

protected:
    void OnEnable() override;
};

// Sets the app's target frame rate when created.
class SetFrameRate : public host::Component {
public:
    int targetFramerate = 45;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

// Authoring-tool field markers; they do nothing at run time.
struct ConditionalHideAttribute {
    std::string ConditionalSourceField;
    bool HideInInspector = false;
};
struct ReadOnlyAttribute {};

} // namespace Orlind::App::UI
