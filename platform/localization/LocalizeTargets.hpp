#pragma once
#include <memory>
#include <string>
#include <vector>

#include "objects/Component.hpp"

namespace host {

// The kind of asset or text a term names.
enum class TermType { Text, Font, Texture, AudioClip, SceneObject, Sprite, Material, Mesh, RichTextFont, Object, None };

// An adapter through which the localise component changes one kind of component: what its terms are and
// how a translation is applied to it.
class ILocalizeTarget {
public:
    virtual ~ILocalizeTarget() = default;
    virtual std::string Name() const = 0;
    // Adapters of a higher priority are asked first.
    virtual int Priority() const = 0;
    virtual bool CanLocalize(const Component& component) const = 0;
    virtual TermType PrimaryTermType() const = 0;
    virtual TermType SecondaryTermType() const = 0;
    virtual bool AllowRightToLeft() const = 0;
    // The terms the component itself carries (used when the localise component names none).
    virtual void GetFinalTerms(const Component& component, std::string& primary, std::string& secondary) const = 0;
    // Applies the translations of the terms in the current language.
    virtual void DoLocalize(Component& component, const std::string& mainTranslation,
                            const std::string& secondaryTranslation) const = 0;
};

// The adapters of the current runtime, registered when the app starts (app start hooks).
class LocalizeTargets {
public:
    // Replaces an adapter of the same name.
    static void Register(std::shared_ptr<const ILocalizeTarget> target);
    static const ILocalizeTarget* Find(const std::string& name);
    // By priority, highest first; registration order among equals.
    static std::vector<std::shared_ptr<const ILocalizeTarget>> All();
    // The first component of the object, in component order, that the highest-priority adapter accepts.
    struct Match {
        std::shared_ptr<const ILocalizeTarget> target;
        Component* component = nullptr;
        explicit operator bool() const { return component != nullptr; }
    };
    static Match FindFor(const SceneObject& object, const Component* except);
};

} // namespace host
