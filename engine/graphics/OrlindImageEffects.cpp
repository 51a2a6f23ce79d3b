/*
 * Applies opacity and colour values through a material property block, either on the object's own
 * sprite renderer or on a generated quad that shows a whole group. OnEnable picks the mode, then
 * SetUpRenderer finds the renderer and material, PrepareBlock seeds the block, and a Render hook
 * keeps everything current. All later steps share render, propertyBlock and mask, and return early
 * when what they need is absent. In group mode the sprites' layers are borrowed: ClaimSprites
 * records and changes them, and ReleaseSprites must run on disabling to give them back.
 */
#include "engine/graphics/OrlindImageEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/graphics/ImageEffectsMask.hpp"
#include "engine/graphics/OrlindImageEffectsCamera.hpp"
#include "log/Log.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Layers.hpp"
#include "render/QuadRenderer.hpp"
#include "render/SortingGroup.hpp"
#include "resources/Resources.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Wendle::Engine::Graphics {

HOST_REGISTER_COMPONENT(OrlindImageEffects, "Wendle.Engine.Graphics.OrlindImageEffects");

namespace {
const int kOpacity = host::Shader::PropertyToID("_Opacity");
const int kHSBC = host::Shader::PropertyToID("_HSBC");
const int kMainTex = host::Shader::PropertyToID("_MainTex");
const int kUseScreenSpace = host::Shader::PropertyToID("_UseScreenSpace");

// The plain sprite material that disabled sprite-mode effects leave behind: one per runtime, not one per
// disable (page content is disabled on every page turn).
struct PlainSpriteMaterial {
    std::shared_ptr<host::Material> material;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<PlainSpriteMaterial>& state) {
        state->material = host::Material::ForShader("Sprites/Default");
        // The hook does nothing when called. Its capture holds a reference to the state, and so to
        // the material, for as long as the hook is registered.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};
std::shared_ptr<host::Material> PlainMaterial() {
    if (auto* plain = host::RuntimeLocal<PlainSpriteMaterial>::Get())
        return plain->material;
    // Without the per-runtime state, each call makes a material of its own.
    return host::Material::ForShader("Sprites/Default");
}

bool IsImageEffectsLayer(int layer) {
    // A prefix test: "Image Effects" and "Image Effects 3" both match, while a name with those
    // words further on does not.
    return host::Layers::LayerToName(layer).rfind("Image Effects", 0) == 0;
}

// The working group effect on the object other than `except`, or nullptr.
OrlindImageEffects* WorkingGroupOn(const host::SceneObject& o, const OrlindImageEffects* except) {
    for (auto* e : o.GetComponents<OrlindImageEffects>())
        if (e != except && e->IsWorkingGroup())
            return e;
    return nullptr;
}

bool Finite(float f) {
    return std::isfinite(f);
}
} // namespace

void OrlindImageEffects::PropertyData::Fields(host::FieldVisitor& v) {
    v.Field("hue", hue);
    v.Field("saturation", saturation);
    v.Field("brightness", brightness);
    v.Field("contrast", contrast);
}

void OrlindImageEffects::Fields(host::FieldVisitor& v) {
    v.Field("layer", layer);
    v.Field("useOpacity", useOpacity);
    v.Field("opacity", opacity);
    v.Field("useHSBC", useHSBC);
    v.Field("blend", blend);
    v.Field("normal", normal);
    v.Field("modified", modified);
}

// Repairs authored values before they are used. Only the bad number is replaced: an infinite
// opacity beside a blend of 0.5 becomes 1 and the 0.5 stays. A colour profile is replaced whole if
// one of its four numbers is not finite. Ranges are not checked here; WriteValues clamps blend.
void OrlindImageEffects::Awake() {
    auto where = "OrlindImageEffects on '" + GetObject().Name() + "': ";
    if (host::Layers::NameToLayer(LayerName()) < 0) {
        host::Log::Error(where + "there is no layer '" + LayerName() + "'; layer 1 is used.");
        layer = 1;
    }
    if (!Finite(opacity) || !Finite(blend)) {
        host::Log::Error(where + "'opacity' and 'blend' must be finite numbers; 1 is used.");
        opacity = Finite(opacity) ? opacity : 1;
        blend = Finite(blend) ? blend : 1;
    }
    for (PropertyData* p : {&normal, &modified})
        if (!Finite(p->hue) || !Finite(p->saturation) || !Finite(p->brightness) || !Finite(p->contrast)) {
            host::Log::Error(where + "a colour profile must hold finite numbers; the neutral profile is used.");
            *p = standardSettings;
        }
}

void OrlindImageEffects::OnEnable() {
    // The mode is chosen at each enable, so a sorting group added while the effect is running
    // counts from the next enable on.
    maskRenderMode = GetComponent<host::SortingGroup>() != nullptr;
    if (!SetUpRenderer())
        return;
    PrepareBlock();
    // Writes the values at once, without the comparison, so they are in place before the first
    // Render step.
    ForceUpdatePropertyBlock();
    host::Ref<OrlindImageEffects> self(this);
    renderHook_ = host::Runtime::Current().AddHook(host::FramePhase::Render, [self] {
        // A raise walks a snapshot: an effect disabled earlier in this step is passed over.
        if (auto* e = self.Get(); e && e->IsActiveAndEnabled())
            e->RenderStep();
    });
}

// Returns false when there is nothing to draw with, and OnEnable then adds no hook. In group mode
// the material comes from the effect camera, because it carries that camera's texture; a null
// material is the sign that no camera could be provided.
bool OrlindImageEffects::SetUpRenderer() {
    if (maskRenderMode) {
        OrlindImageEffectsCamera::EnsureCameraExistsForMaskOnImageEffectsLayer(*this, material, layer);
        if (!material)
            return false;
        // A mask left inactive by an earlier disable is used again, so switching the effect off
        // and on does not pile up quads.
        if (!mask)
            GenerateMask();
        host::SceneObject* m = mask.Get();
        render = m->GetComponent<host::QuadRenderer>();
        render->sharedMaterial = material;
        m->SetHideFlags(host::HideFlags::DontSave);
        m->SetActive(true);
        ClaimSprites();
        return true;
    }
    spriteRenderer = GetComponent<host::SpriteRenderer>();
    render = spriteRenderer.Get();
    if (!render) {
        host::Log::Error("OrlindImageEffects on '" + GetObject().Name() +
                         "' needs a sprite renderer, or a sorting group for a group of pictures; nothing is shown.");
        return false;
    }
    // The sprite's values travel in the property block, so this material is never written to here.
    if (!material)
        material = host::Resources::LoadMaterial("Filter-02");
    render->sharedMaterial = material;
    return true;
}

void OrlindImageEffects::PrepareBlock() {
    host::Renderer* r = render.Get();
    if (!r)
        return;
    // The first time, the block starts from what the renderer already has, so shader values set by
    // others survive. Later calls keep the stored block, which lets ChangeLayer carry the values
    // over to a new mask.
    if (!propertyBlock) {
        propertyBlock.emplace();
        r->GetPropertyBlock(*propertyBlock);
    }
    propertyBlock->SetFloat(kUseScreenSpace, maskRenderMode ? 1.f : 0.f);
    if (!maskRenderMode)
        if (auto* s = spriteRenderer.Get(); s && !s->sprite.empty())
            propertyBlock->SetTexture(kMainTex, s->sprite);
    r->SetPropertyBlock(*propertyBlock);
}

// Writes into the block it is given, so the same rules serve both the forced update and the
// comparing one. A value that was never switched on is not added to the block; the Has tests reset
// only what is already there.
void OrlindImageEffects::WriteValues(host::MaterialPropertyBlock& block) {
    // A switched-off value goes back to neutral instead of staying as it was last applied.
    if (useOpacity)
        block.SetFloat(kOpacity, opacity);
    else if (block.HasFloat(kOpacity))
        block.SetFloat(kOpacity, 1);
    // Mixes the two profiles linearly: with hue 0 in normal, 0.4 in modified and a blend of 0.25,
    // the hue is 0.1. A blend of 1.5 counts as 1, so the result never goes past modified.
    if (useHSBC) {
        float t = std::clamp(blend, 0.f, 1.f);
        host::Vector4 a = normal.ToVector(), b = modified.ToVector();
        currentHSBCValues = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                             a.w + (b.w - a.w) * t};
        block.SetVector(kHSBC, currentHSBCValues);
    } else if (block.HasVector(kHSBC)) {
        block.SetVector(kHSBC, standardSettings.ToVector());
    }
    // The sprite can change between frames, so its texture is read again each time. An empty
    // sprite leaves the previous texture in the block.
    if (!maskRenderMode)
        if (auto* s = spriteRenderer.Get(); s && !s->sprite.empty())
            block.SetTexture(kMainTex, s->sprite);
}

void OrlindImageEffects::ForceUpdatePropertyBlock() {
    host::Renderer* r = render.Get();
    if (!r || !propertyBlock)
        return;
    WriteValues(*propertyBlock);
    r->SetPropertyBlock(*propertyBlock);
}

// Builds the next block from a copy and hands it to the renderer only if something differs, which
// spares unchanged effects a write every frame.
void OrlindImageEffects::UpdatePropertyBlock() {
    host::Renderer* r = render.Get();
    if (!r || !propertyBlock)
        return;
    host::MaterialPropertyBlock next = *propertyBlock;
    WriteValues(next);
    host::Vector4 a = propertyBlock->GetVector(kHSBC), b = next.GetVector(kHSBC);
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    // Colours count as changed from a distance of 0.00001, compared here as its square. The
    // comparison is with the last applied block, so slow drift is not lost: hue steps of 0.000004
    // from 0 are applied at the third step. The Has tests catch a value that is added for the
    // first time even if the getters return equal numbers.
    bool changed = propertyBlock->GetFloat(kOpacity) != next.GetFloat(kOpacity) ||
                   propertyBlock->HasFloat(kOpacity) != next.HasFloat(kOpacity) ||
                   propertyBlock->HasVector(kHSBC) != next.HasVector(kHSBC) ||
                   dx * dx + dy * dy + dz * dz + dw * dw >= 1e-10f ||
                   propertyBlock->GetTexture(kMainTex) != next.GetTexture(kMainTex);
    if (!changed)
        return;
    *propertyBlock = std::move(next);
    r->SetPropertyBlock(*propertyBlock);
}

void OrlindImageEffects::GenerateMask() {
    host::SceneObject* root = GetObject().Root();
    // The mask goes under the root's first child, or under the root itself if it has no children.
    host::SceneObject* parent = root->ChildCount() ? root->Child(0) : root;
    auto& m = host::World::Current().CreateObject("Image Effect Mask", GetObject().GetScene(), parent);
    m.SetHideFlags(host::HideFlags::DontSave);
    m.AddComponent<host::QuadRenderer>();
    m.AddComponent<ImageEffectsMask>();
    // The reference must be set before the next two calls, since both return early without a mask.
    mask = &m;
    UpdateSorting();
    UpdateTransform();
}

// The search starts at the parent, so the effect's own object is not considered. Inside a working
// group on layer 2 the mask goes to "Image Effects 2", where the outer group's camera picks it up;
// with no group around it, it goes to "Default".
int OrlindImageEffects::EnclosingLayer() const {
    for (host::SceneObject* o = GetObject().Parent(); o; o = o->Parent())
        if (auto* outer = WorkingGroupOn(*o, this))
            return host::Layers::NameToLayer(outer->LayerName());
    return host::Layers::NameToLayer("Default");
}

// Gives the mask the place in the drawing order that the group itself has. RenderStep refreshes
// only the mask's layer and transform, so code that changes the group's sorting must call this
// again.
void OrlindImageEffects::UpdateSorting() {
    host::SceneObject* m = mask.Get();
    if (!m)
        return;
    m->SetLayer(EnclosingLayer());
    auto* group = m->GetComponent<host::SortingGroup>();
    if (!group)
        group = &m->AddComponent<host::SortingGroup>();
    if (auto* own = GetComponent<host::SortingGroup>()) {
        group->sortingOrder = own->sortingOrder;
        group->sortingLayerName = own->sortingLayerName;
        group->sortingLayerID = own->sortingLayerID;
    } else if (auto* r = render.Get()) {
        group->sortingOrder = r->sortingOrder;
        group->sortingLayerName = r->sortingLayerName;
        group->sortingLayerID = r->sortingLayerID;
    }
    m->SetName("[Image Effect (" + std::to_string(layer) + ") | Sorting Order: " + std::to_string(group->sortingOrder) +
               "] " + GetObject().Name());
}

void OrlindImageEffects::UpdateTransform() {
    auto sprites = GetObject().GetComponentsInChildren<host::SpriteRenderer>();
    // Starts as a point at the first sprite, because a start at the world origin would stretch the
    // box to include it. With no sprites the box is a point at the origin.
    host::Bounds bounds{sprites.empty() ? host::Vector3{} : sprites.front()->GetObject().Position(), {}};
    for (auto* s : sprites)
        bounds.Encapsulate(s->GetBounds());
    // Inner groups count with their masks; a sprite-mode effect below has no mask and adds nothing more.
    for (auto* e : GetObject().GetComponentsInChildren<OrlindImageEffects>())
        if (e != this && e->maskRenderMode)
            bounds.Encapsulate(e->maskBounds);
    // Stored even when there is no mask object; groups further out read it for their own bounds.
    maskBounds = bounds;
    host::SceneObject* m = mask.Get();
    if (!m)
        return;
    m->SetPosition(bounds.center);
    host::Vector3 parentScale = m->Parent() ? m->Parent()->LossyScale() : host::Vector3::One();
    // Cancels the parent's scale so that the quad matches the bounds in world units: a width of 6
    // under a parent scaled by 2 gives a local scale of 3. A parent scale of 0 leaves the size
    // undivided.
    auto over = [](float v, float by) { return by != 0 ? v / by : v; };
    m->SetLocalScale({over(bounds.size.x, parentScale.x), over(bounds.size.y, parentScale.y), 1});
}

// Runs at setup and again every frame, so that sprites added later join. The walk does not enter
// objects that hold another working group, since those sprites belong to the inner group; the top
// object is entered even if it holds a second effect.
void OrlindImageEffects::ClaimSprites() {
    int own = host::Layers::NameToLayer(LayerName());
    host::SceneObject& top = GetObject();
    host::WalkHierarchy(
        top, host::WalkOrder::ParentFirst,
        [&top, this](const host::SceneObject& o) { return o.IsAlive() && (&o == &top || !WorkingGroupOn(o, this)); },
        [&](host::SceneObject& o) {
            if (o.Layer() == own || !o.GetComponent<host::SpriteRenderer>())
                return;
            auto h = o.GetHandle();
            // try_emplace keeps the first layer recorded. A sprite taken from "Default" to layer 1
            // and then to layer 2 by ChangeLayer is still remembered as "Default". The generation
            // in the key tells a new object from an old one in the same slot.
            previousLayers_.try_emplace({h.slot, h.generation}, host::Ref<host::SceneObject>(&o), o.Layer());
            o.SetLayer(own);
        });
}

void OrlindImageEffects::ReleaseSprites() {
    int fallback = host::Layers::NameToLayer("Default");
    for (auto& [key, entry] : previousLayers_) {
        host::SceneObject* o = entry.first.Get();
        if (!o)
            continue;
        // The nearest working group that holds the sprite now: an inner one keeps it, an outer one takes it.
        OrlindImageEffects* holder = nullptr;
        for (host::SceneObject* p = o; p && !holder; p = p->Parent())
            holder = WorkingGroupOn(*p, this);
        // An inner group's sprite stays where it is. A holder on this same object or further out
        // takes the sprite over in the next branch.
        if (holder && &holder->GetObject() != &GetObject() && holder->GetObject().IsChildOf(GetObject()))
            continue;
        if (holder)
            o->SetLayer(host::Layers::NameToLayer(holder->LayerName()));
        else
            o->SetLayer(IsImageEffectsLayer(entry.second) ? fallback : entry.second);
    }
    previousLayers_.clear();
}

void OrlindImageEffects::RenderStep() {
    if (maskRenderMode) {
        ClaimSprites();
        // Looked up every frame because a group around this one may have been enabled or disabled
        // since.
        if (host::SceneObject* m = mask.Get())
            m->SetLayer(EnclosingLayer());
        UpdateTransform();
    }
    UpdatePropertyBlock();
}

// Call this after setting the layer field. It does nothing in sprite mode or while disabled, as
// the next enable reads the field anyway.
void OrlindImageEffects::ChangeLayer() {
    if (!maskRenderMode || !IsActiveAndEnabled())
        return;
    if (host::Layers::NameToLayer(LayerName()) < 0) {
        host::Log::Error("OrlindImageEffects on '" + GetObject().Name() + "': there is no layer '" + LayerName() +
                         "'; layer 1 is used.");
        layer = 1;
    }
    if (host::SceneObject* old = mask.Get()) {
        // Hidden first, so the old mask is out of the picture whenever its destruction takes
        // effect.
        old->SetActive(false);
        host::Destroy(old);
    }
    mask = nullptr;
    if (!SetUpRenderer())
        return;
    // The new mask's renderer has none of the old values, so the stored block is handed to it
    // here.
    PrepareBlock();
    ForceUpdatePropertyBlock();
}

void OrlindImageEffects::ResetOpacity() {
    // Reads the block back first, so shader values that others set on the renderer since are not
    // overwritten with old ones.
    if (host::Renderer* r = render.Get(); r && propertyBlock)
        r->GetPropertyBlock(*propertyBlock);
    opacity = 1;
    if (host::Renderer* r = render.Get(); r && propertyBlock) {
        propertyBlock->SetFloat(kOpacity, 1);
        r->SetPropertyBlock(*propertyBlock);
    }
}

void OrlindImageEffects::ResetHSBC() {
    if (host::Renderer* r = render.Get(); r && propertyBlock)
        r->GetPropertyBlock(*propertyBlock);
    // With both profiles neutral, the mix is neutral at every blend.
    normal = standardSettings;
    modified = standardSettings;
    blend = 1;
    if (host::Renderer* r = render.Get(); r && propertyBlock) {
        propertyBlock->SetVector(kHSBC, standardSettings.ToVector());
        r->SetPropertyBlock(*propertyBlock);
    }
}

void OrlindImageEffects::ResetPropertyBlock() {
    ResetOpacity();
    ResetHSBC();
}

void OrlindImageEffects::OnDisable() {
    // An object can be disabled when the runtime is already gone, and then there is no hook to
    // remove.
    if (host::Runtime::Exists())
        host::Runtime::Current().RemoveHook(host::FramePhase::Render, renderHook_);
    if (maskRenderMode) {
        ReleaseSprites();
        if (host::SceneObject* m = mask.Get())
            m->SetActive(false);
    } else if (host::Renderer* r = render.Get()) {
        // Without this the sprite would still be drawn with the effect material. The material
        // field keeps its value, so the next enable puts the effect back without loading again.
        r->sharedMaterial = PlainMaterial();
    }
}

void OrlindImageEffects::OnDestroy() {
    // The generated mask goes with its effect; nothing else would ever show or remove it.
    if (host::SceneObject* m = mask.Get())
        host::Destroy(m);
}

} // namespace Wendle::Engine::Graphics
