#pragma once
#include <memory>

#include "registry/FieldVisitor.hpp"
#include "render/RenderTexture.hpp"
#include "textures/Texture2D.hpp"
#include "ui/Graphic.hpp"

namespace host {

// A texture shown on a canvas as it is, through a rectangle of its UV space (the whole texture by default):
// covers and screenshots that arrive as textures rather than sprites.
class RawImage : public Graphic {
public:
    // The part of the texture shown, in UV units.
    struct UvRect {
        float x = 0, y = 0, width = 1, height = 1;
        bool operator==(const UvRect&) const = default;
        void Fields(FieldVisitor& v) {
            v.Field("x", x);
            v.Field("y", y);
            v.Field("width", width);
            v.Field("height", height);
        }
    };

    // The texture's asset path as the scene names it; code sets the texture itself.
    AssetRef texturePath;
    UvRect uvRect;

    void Fields(FieldVisitor& v) override;

    const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
    // A destroyed texture reads as destroyed through this handle, never as freed memory.
    void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    // A render texture shown in place of the picture while it is alive (a video's target).
    const RenderTexture& GetRenderTexture() const { return renderTexture_; }
    void SetRenderTexture(RenderTexture texture) { renderTexture_ = texture; }

private:
    std::shared_ptr<Texture2D> texture_;
    RenderTexture renderTexture_;
};

} // namespace host
