/*
 * Small components that share no state and act from their own callbacks. The sprite replacement
 * does its work once and then removes itself, while the shape mover carries a position from one
 * trigger callback to the next.
 */
#include "app/ui/widgets/SmallHelpers.hpp"

#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/SpriteRenderer.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(InvisibleGraphic, "InvisibleGraphic");
HOST_REGISTER_COMPONENT(ReplaceSpriteRendererWithSvgImage, "ReplaceSpriteRendererWithSvgImage");
HOST_REGISTER_COMPONENT(BackgroundShapeMove, "BackgroundShapeMove");
HOST_REGISTER_COMPONENT(ClearOnEnable, "ClearOnEnable");
HOST_REGISTER_COMPONENT(SetFrameRate, "SetFrameRate");

void ReplaceSpriteRendererWithSvgImage::Fields(host::FieldVisitor& v) {
    v.Field("ping", ping);
}

void ReplaceSpriteRendererWithSvgImage::Start() {
    host::SceneObject& o = GetObject();
    if (!o.GetComponent<host::RectTransform>())
        o.AddComponent<host::RectTransform>();
    // These values remain when the object has no sprite renderer: the image then gets a null
    // sprite and a value-initialised colour.
    std::shared_ptr<const host::Sprite> sprite;
    host::Color color{};
    if (auto* renderer = o.GetComponent<host::SpriteRenderer>()) {
        // The sprite and colour are read before the renderer is given up for destruction.
        sprite = renderer->GetSprite();
        color = renderer->color;
        host::Destroy(renderer);
    }
    auto* image = o.GetComponent<host::VectorImage>();
    if (!image)
        image = &o.AddComponent<host::VectorImage>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    host::Destroy(this);
}

void BackgroundShapeMove::Fields(host::FieldVisitor& v) {
    v.Field("shapeDown", shapeDown);
}

void BackgroundShapeMove::Awake() {
    thisShape = host::Ref<host::Collider2D>(GetObject().GetComponent<host::Collider2D>());
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        position = r->AnchoredPosition();
}

void BackgroundShapeMove::OnTriggerStay2D(host::Collider2D& other) {
    // Touches with other colliders do not move the shape.
    if (&other != shapeDown.Get() || !IsActiveAndEnabled())
        return;
    // Adds to the position remembered since Awake instead of reading the rect again. From y = -40,
    // three callbacks give -30, -20 and -10, and a position written by other code in between is
    // overwritten.
    position.y += Step;
    if (auto* r = GetObject().GetComponent<host::RectTransform>())
        r->SetAnchoredPosition(position);
}

void ClearOnEnable::OnEnable() {
    if (destinationTexture)
        destinationTexture.Clear(false, true, {0, 0, 0, 0});
}

void SetFrameRate::Fields(host::FieldVisitor& v) {
    v.Field("targetFramerate", targetFramerate);
}

void SetFrameRate::Awake() {
    // Passed on once; changing the field later does not reach the device from here.
    host::Device::SetTargetFrameRate(targetFramerate);
}

} // namespace Orlind::App::UI
