/*
 * Loads the packaged lists of book types and character videos and finds records in them by name.
 * LoadList reads an asset into a fresh list, whose Fields methods tie the asset's keys to members,
 * and hands it out as shared constant data. Records hold only the names of their pictures; the
 * sprite and texture accessors ask Resources for them on each call.
 */
#include "app/ui/booktypes/BookTypeLists.hpp"

#include <stdexcept>

#include "log/Log.hpp"
#include "resources/Resources.hpp"

namespace Orlind::App {

namespace {

// Copies the loaded sprite into a new shared object, so two calls with one name return different
// pointers. An empty name or a failed load gives null.
std::shared_ptr<const host::Sprite> SpriteNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    auto sprite = host::Resources::LoadSprite(name);
    return sprite ? std::make_shared<const host::Sprite>(*sprite) : nullptr;
}

// A clip read from an asset: kept only when its size and length are usable.
void ClipField(host::FieldVisitor& v, std::shared_ptr<host::VideoClip>& clip) {
    // The visitor needs an object even when there is no clip yet, so it works on a local value. A
    // usable result becomes a new object, and holders of the old pointer keep the old clip.
    host::VideoClip read = clip ? *clip : host::VideoClip{};
    v.Field("characterAnimationVideoClip", read);
    clip = read.IsUsable() ? std::make_shared<host::VideoClip>(read) : nullptr;
}

template <class T> std::shared_ptr<const T> LoadList(const std::string& assetName) {
    T list;
    list.name = assetName;
    if (!host::Resources::LoadSettings(assetName, list))
        return nullptr;
    // Set again after loading, so the list carries its asset name whatever the load did to it.
    list.name = assetName;
    return std::make_shared<const T>(std::move(list));
}

} // namespace

std::shared_ptr<const host::Sprite> BookTypeItem::ShapeSprite() const {
    return SpriteNamed(shape);
}
std::shared_ptr<const host::Sprite> BookTypeItem::IconSprite() const {
    return SpriteNamed(icon);
}

void BookTypeItem::Fields(host::FieldVisitor& v) {
    v.Field("metadataName", metadataName);
    v.Field("realName", realName);
    v.Field("description", description);
    v.Field("shape", shape);
    v.Field("icon", icon);
    v.Field("firstFrameImage", firstFrameImage);
    ClipField(v, characterAnimationVideoClip);
    v.Field("color", color);
}

// The result points into bookTypeList, so the caller must keep the list alive while using it.
const BookTypeItem* BookTypeItemList::getInfoByMetadataName(const std::string& metaname) const {
    for (const auto& item : bookTypeList)
        if (item.metadataName == metaname)
            return &item;
    return nullptr;
}

std::shared_ptr<const BookTypeItemList> BookTypeItemList::Load(const std::string& assetName) {
    return LoadList<BookTypeItemList>(assetName);
}

void BookTypeItemList::Fields(host::FieldVisitor& v) {
    v.Field("bookTypeList", bookTypeList);
}

std::shared_ptr<host::Texture2D> AnimationSetting::FirstFrameTexture() const {
    return firstFrameImage.empty() ? nullptr : host::Resources::LoadTexture(firstFrameImage);
}

void AnimationSetting::Fields(host::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("firstFrameImage", firstFrameImage);
    ClipField(v, characterAnimationVideoClip);
}

// Returns a reference into the list, which must outlive its use. A missing name throws here, where
// the book-type lookup returns null.
const AnimationSetting& AnimationSettingList::GetByName(const std::string& settingName) const {
    for (const auto& setting : animationSettingList)
        if (setting.name == settingName)
            return setting;
    throw std::out_of_range("\"" + settingName + "\" does not exist in " + name);
}

std::shared_ptr<const AnimationSettingList> AnimationSettingList::Load(const std::string& assetName) {
    return LoadList<AnimationSettingList>(assetName);
}

void AnimationSettingList::Fields(host::FieldVisitor& v) {
    v.Field("animationSettingList", animationSettingList);
}

} // namespace Orlind::App
