/*
 * Holds a sprite, reports its size to the layout system in canvas units and works out where it is
 * drawn inside the rect. Changing the sprite, enabling or disabling marks the layout for a
 * rebuild, since each can alter the preferred size.
 */
#include "ui/widgets/Image.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Image, "Host.Image");

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", spritePath);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillAmount", fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount > 1 ? 1 : amount > 0 ? amount : 0; // NaN reads as 0
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetLayoutDirty() {
    if (auto* r = GetRectTransform())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

float Image::UnitsPerPixel() const {
    // Guards the division below; the preferred size then comes out as 0.
    if (!sprite_ || sprite_->pixelsPerUnit <= 0)
        return 0;
    auto* canvas = GetCanvas();
    float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100;
    // With a reference of 100 and a sprite at 50 pixels per unit the factor is 2, so 200 pixels
    // prefer 400 units.
    return reference / sprite_->pixelsPerUnit;
}

float Image::PreferredWidth() const {
    return sprite_ ? sprite_->pixelSize.x * UnitsPerPixel() : 0;
}
float Image::PreferredHeight() const {
    return sprite_ ? sprite_->pixelSize.y * UnitsPerPixel() : 0;
}

Rect Image::DrawnRect() const {
    auto* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    if (!preserveAspect || !sprite_ || sprite_->pixelSize.x <= 0 || sprite_->pixelSize.y <= 0 || r.height == 0)
        return r;
    float spriteRatio = sprite_->Aspect();
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->Pivot();
    // The sprite is relatively wider, so the height shrinks and the pivot divides the spare space.
    // A ratio of 2 in a 100 by 100 rect gives height 50, and a pivot y of 0.5 shifts it by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

} // namespace host
