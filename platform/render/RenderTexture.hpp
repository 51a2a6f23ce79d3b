#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "math/Math.hpp"

namespace host {

class Texture2D;

// Reading a render texture through a handle whose texture has been released.
class StaleRenderTextureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A render texture, held by handle: a slot and a generation, checked on every use. Releasing the texture
// ends its generation, so every handle to it reads as released even when the pool hands its slot out again.
// Nothing is drawn; a texture holds its size, formats and what it was last cleared to.
class RenderTexture {
public:
    RenderTexture() = default;

    // A texture owned by its creator, freed by Release().
    static RenderTexture Create(int width, int height, int depthBits = 24);
    // A texture from the temporary pool; the pool reuses released slots of the same size and formats.
    static RenderTexture GetTemporary(int width, int height, int depthBits = 24);
    // Releases a temporary texture; releasing an empty or already released handle does nothing.
    static void ReleaseTemporary(RenderTexture& texture);
    // A texture side in pixels from a float size: rounded to nearest (halves to even), at least 1, at most
    // MaxSide; a value that is not finite gives 1.
    static int RoundSide(float pixels);
    static constexpr int MaxSide = 16384;

    void Release();
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    bool IsTemporary() const;
    // Throw StaleRenderTextureError on a released (or empty) handle.
    int Width() const;
    int Height() const;
    int DepthBits() const;
    const std::string& ColorFormat() const;

    // A texture's contents can be lost while the handle stays alive (the graphics device was reset); such a
    // texture reads as not created until something is drawn into it again. A released handle is not created.
    bool IsCreated() const;
    // Drops the contents as a device reset would (tests make it happen).
    void LoseContents();
    // Copies a picture into the texture: records the picture as what it holds, and it counts as created.
    // Nothing happens on a released handle or without a picture.
    static void Blit(const std::shared_ptr<const Texture2D>& source, const RenderTexture& destination);
    // The picture last copied in since its contents were last made or lost; none otherwise.
    std::shared_ptr<const Texture2D> BlitSource() const;
    // Clears the texture's colour (and its depth when asked). Nothing is drawn, so the texture records what it
    // was cleared to: the colour of the last clear (white before any) and how often it was cleared.
    void Clear(bool clearDepth, bool clearColor, const Color& color);
    Color ContentColor() const;
    int ClearCount() const;
    int DepthClearCount() const;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    bool operator==(const RenderTexture&) const = default;

    // Live textures, temporary ones in use, and pooled free slots (tests).
    static int LiveCount();
    static int PooledCount();

private:
    RenderTexture(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    static RenderTexture Make(int width, int height, int depthBits, bool temporary);
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

} // namespace host
