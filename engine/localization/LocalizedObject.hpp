#pragma once
#include <memory>
#include <string>
#include <utility>

#include "localization/LocalizedAssets.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine::Localization {

// The base of every localised asset reference.
class LocalizedObjectBase {
public:
    virtual ~LocalizedObjectBase() = default;
};

// An asset named by a translation term: GetObject() asks the localisation service for the term's
// translation in the current language and gives the asset held under it, or none. Serialised as
// {"mTerm": "..."}.
template <class T> class LocalizedObject : public LocalizedObjectBase {
public:
    std::string mTerm;

    LocalizedObject() = default;
    explicit LocalizedObject(std::string term) : mTerm(std::move(term)) {}
    LocalizedObject(const LocalizedObject&) = default;
    LocalizedObject& operator=(const LocalizedObject&) = default;

    std::shared_ptr<const T> GetObject() const { return Resolve(host::LocalizedAssets::NameOf(mTerm)); }
    operator std::shared_ptr<const T>() const { return GetObject(); }

    void Fields(host::FieldVisitor& v) { v.Field("mTerm", mTerm); }
    bool operator==(const LocalizedObject& o) const { return mTerm == o.mTerm; }

protected:
    // The asset held under a translation; each member gives its own.
    virtual std::shared_ptr<const T> Resolve(const std::string& name) const = 0;
};

class LocalizedFont : public LocalizedObject<host::FontAsset> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::FontAsset> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::FontNamed(name);
    }
};

class LocalizedTexture : public LocalizedObject<host::Texture2D> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::Texture2D> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::TextureNamed(name);
    }
};

class LocalizedAudioClip : public LocalizedObject<host::AudioClip> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::AudioClip> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::ClipNamed(name);
    }
};

// A scene object template: the scene file of one object subtree.
class LocalizedSceneObject : public LocalizedObject<host::Json> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::Json> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::TemplateNamed(name);
    }
};

class LocalizedSprite : public LocalizedObject<host::Sprite> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::Sprite> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::SpriteNamed(name);
    }
};

class LocalizedMaterial : public LocalizedObject<host::Material> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::Material> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::MaterialNamed(name);
    }
};

// The host has no mesh facility: a mesh is its raw asset of the open title.
class LocalizedMesh : public LocalizedObject<host::BundleAsset> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::BundleAsset> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::RawNamed(name);
    }
};

// The font of the rich-text label.
class LocalizedRichTextFont : public LocalizedObject<host::FontAsset> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::FontAsset> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::FontNamed(name);
    }
};

// Any other asset of the open title, raw.
class LocalizedObjectAny : public LocalizedObject<host::BundleAsset> {
public:
    using LocalizedObject::LocalizedObject;

protected:
    std::shared_ptr<const host::BundleAsset> Resolve(const std::string& name) const override {
        return host::LocalizedAssets::RawNamed(name);
    }
};

} // namespace Wendle::Engine::Localization
