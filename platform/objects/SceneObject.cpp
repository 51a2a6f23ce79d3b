/*
 * Implements the object hierarchy: active state, parent and sibling links, path lookup, world
 * transforms and component ownership. Only local transforms are stored, so each world value is
 * worked out by walking the parent chain. Changes to links or active flags are written first, then
 * the world's running list is told of moves, and Lifecycle is called when a live object's
 * effective state changed. Objects being destroyed refuse activation changes and new parents.
 */
#include "objects/SceneObject.hpp"

#include <algorithm>

#include "log/Log.hpp"
#include "objects/ComponentTypes.hpp"
#include "objects/Scene.hpp"
#include "objects/World.hpp"

namespace host {

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_)
        return;
    // Under an inactive ancestor the object's effective state cannot change, so only its own flag
    // is recorded and no lifecycle step runs.
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    // Set before the Lifecycle calls, so code they run already sees the new state through
    // ActiveInHierarchy.
    activeSelf_ = active;
    if (!parentActive || !Lifecycle::IsLive(*this))
        return;
    if (active)
        Lifecycle::Activate({this});
    else
        Lifecycle::Deactivate(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    // Refusing the object itself and its descendants keeps the hierarchy free of cycles; every
    // loop over parent_ relies on that to end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this)) || destroying_ ||
        (parent && parent->destroying_))
        return;
    // Pose and state are read before the links change, because all of them depend on the old
    // parent chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    bool wasActive = ActiveInHierarchy();
    bool wasLive = Lifecycle::IsLive(*this);
    if (parent_)
        std::erase(parent_->children_, this);
    else if (scene_)
        std::erase(scene_->roots_, this);
    parent_ = parent;
    // With a null parent the object stays in its scene and becomes the last of its roots.
    Scene* newScene = parent ? parent->scene_ : scene_;
    if (parent)
        parent->children_.push_back(this);
    else if (newScene)
        newScene->roots_.push_back(this);
    if (newScene != scene_)
        WalkHierarchy(*this, WalkOrder::ParentFirst, EveryObject{},
                      [newScene](SceneObject& o) { o.scene_ = newScene; });
    // Comes after the links and scene pointers are updated, and before lifecycle steps, which may
    // themselves change the hierarchy.
    if (World::Exists())
        World::Current().running_.Moved(*this);
    // Only position and rotation are kept. The local scale is untouched, so the world size changes
    // if the new parents are scaled differently.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    bool isActive = ActiveInHierarchy();
    if (!Lifecycle::IsLive(*this))
        return;
    // Moved in from a scene that is not live yet, or out from under an inactive parent: the steps it missed.
    if (isActive && (!wasActive || !wasLive))
        Lifecycle::Activate({this});
    else if (!isActive && wasActive && wasLive)
        Lifecycle::Deactivate(*this);
}

// An object with neither parent nor scene gives 0. The index counts destroyed siblings still in
// the list, which RootObjects leaves out.
int SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list)
        return;
    std::erase(*list, this);
    // The index counts positions after the object was taken out: in A, B, C, moving A to 1 gives
    // B, A, C. Negative values go to the front and too large ones to the end.
    size_t at = index < 0 ? 0 : std::min<size_t>(static_cast<size_t>(index), list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), this);
    if (World::Exists())
        World::Current().running_.Moved(*this);
}

// Matches one name per level, starting at the children; an empty path gives the object itself. The
// first living match is final: if two children are named A and only the second has a child B,
// "A/B" finds nothing.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (auto* c : current->children_)
            if (c->IsAlive() && c->name_ == name) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// Starts with the root's own name, whereas Find starts with a child's, so the first name must be
// dropped before passing the result to the root's Find.
std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    std::string path = chain.back()->name_;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        path += "/" + (*it)->name_;
    return path;
}

// An object counts as a child of itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor)
            return true;
    return false;
}

// The transform helpers walk up the parent chain in a loop: a hierarchy may be deeper than the call stack.
Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    // Applies scale, then rotation, then position, from this object outwards. Unrotated, with
    // scale 2 and position 10, a local 2 becomes 14.
    for (const SceneObject* o = this; o; o = o->parent_)
        p = o->localRotation_.Rotate(p.Scale(o->localScale_)) + o->localPosition_;
    return p;
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    // A zero scale has no inverse; that axis gives 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vector3 p = world;
    // Undoes TransformPoint from the root inwards, each level in reverse order: position,
    // rotation, scale. In the example there, 14 becomes (14 - 10) / 2 = 2.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject* o = *it;
        Vector3 r = o->localRotation_.Inverse().Rotate(p - o->localPosition_);
        p = {div(r.x, o->localScale_.x), div(r.y, o->localScale_.y), div(r.z, o->localScale_.z)};
    }
    return p;
}

Vector3 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void SceneObject::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}
Quaternion SceneObject::Rotation() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    // The chain holds at least this object, so back() is valid. Parents multiply on the left, and
    // the order matters because quaternion products do not commute.
    Quaternion q = chain.back()->localRotation_;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        q = q * (*it)->localRotation_;
    return q;
}
void SceneObject::SetRotation(const Quaternion& world) {
    localRotation_ = parent_ ? parent_->Rotation().Inverse() * world : world;
}
// Multiplies the scales axis by axis and ignores rotation, so it is only approximate when a
// rotated object sits under an unevenly scaled parent.
Vector3 SceneObject::LossyScale() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_)
        chain.push_back(o);
    Vector3 s = chain.back()->localScale_;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it)
        s = s.Scale((*it)->localScale_);
    return s;
}

// Takes ownership; the component must not be null. The reference stays valid when components_
// grows, since the vector moves only the owning pointers.
Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (destroying_) {
        // Added to an object that is going: it goes with it, without lifecycle steps.
        c.destroying_ = true;
        // References to it read as empty at once, though the object still owns it.
        ObjectTable::MarkDestroyed(c.GetHandle());
        return c;
    }
    // Otherwise it is only stored here, and no lifecycle step runs yet.
    if (Lifecycle::IsLive(*this) && ActiveInHierarchy())
        Lifecycle::Activate({this});
    return c;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    auto created = ComponentTypes::Create(typeName);
    if (!created) {
        Log::Error("Unknown component type '" + std::string(typeName) + "'.");
        return nullptr;
    }
    return &AddComponent(std::move(created));
}

// Components being destroyed stay in components_ until freed, so they are filtered out. The result
// is a separate list, which later additions do not change.
std::vector<Component*> SceneObject::GetComponents() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            out.push_back(c.get());
    return out;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto* r : roots_)
        if (r->IsAlive())
            out.push_back(r);
    return out;
}

} // namespace host
