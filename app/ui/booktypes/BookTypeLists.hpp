#pragma once
#include <memory>
#include <string>
#include <vector>

#include "math/Math.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Sprite.hpp"
#include "textures/Texture2D.hpp"
#include "video/VideoPlayer.hpp"

namespace Orlind::App {

// The look of one book type (a title's TitleType): shape and icon sprites, translated name and description,
// the type colour, and the type character's poster frame and clip. Sprites and the poster frame are
// packaged sprites named in the asset; the clip is described in it.
struct BookTypeItem {
    std::string metadataName;
    std::string realName;
    std::string description;
    std::string shape;
    std::string icon;
    std::string firstFrameImage;
    std::shared_ptr<host::VideoClip> characterAnimationVideoClip;
    host::Color color;

    std::shared_ptr<const host::Sprite> ShapeSprite() const;
    std::shared_ptr<const host::Sprite> IconSprite() const;
    void Fields(host::FieldVisitor& v);
};

// A settings asset of book-type records: {"bookTypeList": [...]}.
struct BookTypeItemList {
    std::string name;
    std::vector<BookTypeItem> bookTypeList;

    // The first record of that type (exact comparison); null when there is none.
    const BookTypeItem* getInfoByMetadataName(const std::string& metaname) const;
    // The packaged asset of that name; null (logged) when missing or unreadable.
    static std::shared_ptr<const BookTypeItemList> Load(const std::string& assetName);
    void Fields(host::FieldVisitor& v);
};

// One type character's video: its poster frame (a packaged sprite's picture) and clip.
struct AnimationSetting {
    std::string name;
    std::string firstFrameImage;
    std::shared_ptr<host::VideoClip> characterAnimationVideoClip;

    std::shared_ptr<host::Texture2D> FirstFrameTexture() const;
    void Fields(host::FieldVisitor& v);
};

// A settings asset of type-character videos: {"animationSettingList": [...]}.
struct AnimationSettingList {
    std::string name;
    std::vector<AnimationSetting> animationSettingList;

    // The first setting of that name; std::out_of_range "\"NAME\" does not exist in LIST" when there is none.
    const AnimationSetting& GetByName(const std::string& settingName) const;
    static std::shared_ptr<const AnimationSettingList> Load(const std::string& assetName);
    void Fields(host::FieldVisitor& v);
};

} // namespace Orlind::App
