#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "physics2d/Bounds.hpp"
#include "render/Material.hpp"
#include "render/MaterialPropertyBlock.hpp"
#include "render/Renderer.hpp"
#include "render/SpriteRenderer.hpp"

namespace Wendle::Engine::Graphics {

// Fades a picture and changes its hue, saturation, brightness and contrast.
//  - Sprite mode (no sorting group on the object): the object's sprite renderer draws with the effect
//    material, and the values go to it as its own shader values.
//  - Group mode (a sorting group on the object): every sprite below moves to the layer "Image Effects n",
//    which an effect camera under the page camera renders into a texture; a generated quad (the mask) over
//    the group's bounds shows that texture with the values. An inner group's mask is drawn on the layer of
//    the group around it.
// Just before drawing, every frame, sprites shown since join the group, the mask follows the group, and the
// values are applied when they changed. Disabling puts every sprite back on the layer it had, except those
// of an inner group that still works.
class OrlindImageEffects : public host::Component {
public:
    struct PropertyData {
        float hue = 0;        // 0..1
        float saturation = 1; // 0..1
        float brightness = 0; // -1..1
        float contrast = 0;   // -1..1
        void Fields(host::FieldVisitor& v);
        host::Vector4 ToVector() const { return {hue, saturation, brightness, contrast}; }
        bool operator==(const PropertyData&) const = default;
    };

    std::shared_ptr<host::Material> material;
    host::Ref<host::SceneObject> mask;
    host::Bounds maskBounds;
    host::Ref<host::Renderer> render;
    std::optional<host::MaterialPropertyBlock> propertyBlock;
    int layer = 1;
    bool useOpacity = false;
    float opacity = 1;
    bool useHSBC = false;
    float blend = 1;
    PropertyData normal;
    PropertyData modified;
    host::Vector4 currentHSBCValues{0, 1, 0, 0};
    PropertyData standardSettings;
    bool maskRenderMode = false;
    host::Ref<host::SpriteRenderer> spriteRenderer;

    static std::string LayerNameOf(int layer) { return "Image Effects " + std::to_string(layer); }
    std::string LayerName() const { return LayerNameOf(layer); }
    // Working in group mode now (enabled, with its mask).
    bool IsWorkingGroup() const { return IsActiveAndEnabled() && maskRenderMode && static_cast<bool>(mask); }

    void UpdateSorting();
    void UpdateTransform();
    void ChangeLayer();
    void ForceUpdatePropertyBlock();
    void UpdatePropertyBlock();
    void ResetOpacity();
    void ResetHSBC();
    // The editor's "Reset Values": both resets.
    void ResetPropertyBlock();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool SetUpRenderer();
    void GenerateMask();
    void PrepareBlock();
    // The values of the author fields written into `block`.
    void WriteValues(host::MaterialPropertyBlock& block);
    // Moves the group's sprites (shown or not, outside inner working groups) to the group's layer.
    void ClaimSprites();
    // Puts the sprites back: onto the layer of a working group around them, else the layer they had.
    void ReleaseSprites();
    // The layer of the nearest working group around this one, else "Default".
    int EnclosingLayer() const;
    void RenderStep();

    host::EventToken renderHook_;
    // The layer each moved sprite object had, by object handle.
    std::map<std::pair<uint32_t, uint32_t>, std::pair<host::Ref<host::SceneObject>, int>> previousLayers_;
};

} // namespace Wendle::Engine::Graphics
