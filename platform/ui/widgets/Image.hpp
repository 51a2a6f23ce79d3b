#pragma once
#include <memory>

#include "math/Rect.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"
#include "ui/Graphic.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

// A picture on a canvas. As a layout element it prefers its sprite's size in canvas units (pixels times
// the canvas's reference pixels per unit over the sprite's pixels per unit); with `preserveAspect` the
// picture is drawn at its own aspect ratio inside the rect.
class Image : public Graphic, public ILayoutElement {
public:
    // The sprite's asset path as the scene names it; code sets the sprite itself.
    AssetRef spritePath;
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);

    // How much of a filled picture (a progress ring or bar) is drawn, from 0 to 1.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Where the picture is drawn, in the rect's own space.
    Rect DrawnRect() const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

private:
    void SetLayoutDirty();
    float UnitsPerPixel() const;
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1;
};

} // namespace host
