#pragma once
#include <memory>
#include <string>

#include "objects/Component.hpp"
#include "physics2d/Bounds.hpp"
#include "render/Material.hpp"
#include "render/MaterialPropertyBlock.hpp"

namespace host {

// What draws its object's picture in its object's layer: a shared material, its own shader values over it,
// and a place in the sorting of 2D pictures (pictures that overlap are ranked by order, higher on top, within
// their sorting layer, by name and id). Nothing is drawn.
class Renderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;

    void Fields(FieldVisitor& v) override;

    // Copies the renderer's own shader values out, or replaces them.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        block_ = block;
        ++blockWrites_;
    }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }
    // How often the shader values were replaced (tests see what changed when).
    int PropertyBlockWrites() const { return blockWrites_; }

    // The box the renderer covers in the world.
    virtual Bounds GetBounds() const = 0;

private:
    MaterialPropertyBlock block_;
    int blockWrites_ = 0;
};

} // namespace host
