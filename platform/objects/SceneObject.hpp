#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/Object.hpp"
#include "objects/Ref.hpp"

namespace host {

class Scene;

// How the authoring side treats an object: HideInHierarchy keeps it out of object lists, DontSave keeps it
// (and its subtree) out of written scenes and clones. Flags combine.
enum class HideFlags : uint8_t { None = 0, HideInHierarchy = 1, DontSave = 2, HideAndDontSave = 3 };

// An object of a scene: a name, an active flag, a layer, a tag, a transform in a hierarchy and components.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string DebugName() const override { return name_; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    Scene* GetScene() const { return scene_; }
    HideFlags GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
    bool HasHideFlag(HideFlags flag) const {
        return (static_cast<uint8_t>(hideFlags_) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: a root of the parent's scene, or its own), as the last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = false);
    const std::vector<SceneObject*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by a path of names separated by "/"; nullptr when there is none.
    SceneObject* Find(std::string_view path) const;
    SceneObject* Root();
    std::string Path() const;
    bool IsChildOf(const SceneObject& ancestor) const;

    // Transform.
    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e.x, e.y, e.z); }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // By registered type name; nullptr (and a logged error) when the type is unknown.
    Component* AddComponent(std::string_view typeName);
    std::vector<Component*> GetComponents() const;
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // Depth first from this object, parent before children, children in order (the hierarchy walker: any
    // depth is safe).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        T* found = nullptr;
        WalkHierarchy(*this, WalkOrder::ParentFirst, ChildFilter(includeInactive), [&found](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !ActiveInHierarchy()))
            return;
        WalkHierarchy(*this, WalkOrder::ParentFirst, ChildFilter(includeInactive), [&out](const SceneObject& o) {
            for (auto& c : o.components_)
                if (!c->destroying_)
                    if (auto* t = dynamic_cast<T*>(c.get()))
                        out.push_back(t);
        });
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& ComponentList() const { return components_; }

private:
    friend class World;
    friend class Scene;
    friend class Lifecycle;
    friend class SceneFile;
    friend class RunningList;
    explicit SceneObject(std::string name) : name_(std::move(name)) {}

    // The searches below this object: this object itself, then live children, inactive ones only when asked.
    auto ChildFilter(bool includeInactive) const {
        return [this, includeInactive](const SceneObject& o) {
            return &o == this || (o.IsAlive() && (includeInactive || o.activeSelf_));
        };
    }

    std::string name_;
    bool activeSelf_ = true;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    HideFlags hideFlags_ = HideFlags::None;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    bool destroying_ = false;
    uint32_t worldIndex_ = 0;           // its place in the world's table of objects
    mutable uint32_t siblingIndex_ = 0; // its last known index among its siblings; checked before use
};

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

} // namespace host
