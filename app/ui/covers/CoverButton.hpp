#pragma once
#include <cstdint>
#include <memory>

#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class Button;
class Image;
class RawImage;
class RectTransform;
class SceneObject;
class Texture2D;
class VectorImage;
} // namespace host

namespace Orlind::App::Covers {

// One title's cover in the catalogue views: the cover picture of the title's active translation, sized by its
// aspect ratio, hidden while it has none, with a shadow and a favourite toggle offered only online and for
// released titles. Views take it from a pool, drive it and `Clear` it before handing it back.
class CoverButton : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    host::Ref<host::RawImage> CoverImage;
    host::Ref<host::Image> shadowImage;
    host::Ref<host::Button> ButtonOverlay;
    host::Ref<host::VectorImage> favouritesCoverShape;
    host::Ref<host::Button> favouriteButton;
    host::Ref<host::SceneObject> favouritedToggledOnGraphic;
    host::Ref<host::SceneObject> favouritedToggledOffGraphic;
    float shadowStrechCoeficientW = 1.08f;
    float shadowStrechCoeficientH = 1.06f;

    void Fields(host::FieldVisitor& v) override;

    // Stores the title and sizing mode and completes once the picture is loaded and applied.
    host::Task<void> Initialize(TitlePtr data, bool uniformWidth);
    // Sizes the button from a given size by its picture's aspect ratio; nothing without a picture.
    void SetSize(host::Vector2 size, bool uniformWidth, float padding);
    // Drops the click listeners, the title and the picture; a picture still loading is then discarded.
    void Clear();
    // Loads the cover picture of the title and shows it (none when the title has no cover).
    host::Task<void> FetchAndSetCoverImage();
    // The favourite-change handler: other titles' records are ignored.
    void UpdateFavButton(const TitlePtr& updatedTitleFromEvent);

    const TitlePtr& titleData() const { return titleData_; }
    // Sets the title without loading; a load for an earlier title no longer applies.
    void SetTitleData(TitlePtr data);
    host::RectTransform* rectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Task<void> UpdateGraphics();
    host::Task<void> UpdateCover();
    void UpdateFavouriteButton();
    void SetCoverButtonSize(float padding);
    void FitToCoverButton(host::RectTransform* picture, float w, float h);
    void RelayoutParentGroup();

    TitlePtr titleData_;
    bool hasUniformWidth_ = true;
    // Changes with every new title, so that a picture that arrives for an earlier one is dropped.
    uint64_t generation_ = 0;
    host::EventToken favouriteToken_;
};

} // namespace Orlind::App::Covers
