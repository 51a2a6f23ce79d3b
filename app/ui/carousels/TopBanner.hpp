#pragma once
#include <string>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Button;
class RectTransform;
class RichTextLabel;
class SceneObject;
} // namespace host

namespace Orlind::App::Carousels {

class ScrollRectAddon;

// A banner of the collection screen's top banner; a tap on its button is registered for analytics.
class TopBanner : public host::Component {
public:
    std::string bannerId;
    std::string targetTitleId;
    host::Ref<host::RectTransform> contentTransform;
    host::Ref<host::Button> buttonThatGoesToTitle;
    bool ShowShadowUnderneath = true;
    host::Ref<host::RichTextLabel> TitleText;
    host::Ref<host::RichTextLabel> TimeOfTitleHeader;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
};

// Sizes a banner frame authored at a reference width to the width of the root canvas.
class TopBannerElementScaler : public host::Component {
public:
    // An aspect ratio that is not a positive number leaves everything as it was.
    void Scale(float referenceWidth, float aspectRatio);
};

// The pages of the top-banner carousel: one place per banner, banners placed into them, and the carousel's
// page count following the banners placed.
class TopBannerContentManager : public host::Component {
public:
    host::Ref<host::SceneObject> carouselPositionPrefab;
    int numberOfPages = 1;
    int pageIndex = -1;

    void Fields(host::FieldVisitor& v) override;

    // Makes `pagesCount` empty places, destroying every earlier one (also those parked outside the content).
    void Reset(int pagesCount);
    // Shows the first `pagesCount` places as pages and parks the others outside the content.
    void UpdateContent(int pagesCount);
    // Places a copy of the banner template into the next place; null when every place is filled.
    host::SceneObject* AddSlide(const host::SceneObject& bannerTemplate);
    // Shows every place filled so far (after the last AddSlide, however many arrived).
    void FinishSlides();

    const std::vector<host::Ref<host::RectTransform>>& CarouselPlaces() const { return carouselPlaces_; }
    const std::vector<host::Ref<host::RectTransform>>& Shadows() const { return shadows_; }

    // More places than any banner set has; a hostile count cannot fill memory.
    static constexpr int MaxPages = 32;

protected:
    void Awake() override;

private:
    std::vector<host::Ref<host::RectTransform>> carouselPlaces_;
    std::vector<host::Ref<host::RectTransform>> shadows_;
    std::vector<host::Ref<host::SceneObject>> placeRoots_;
    host::Ref<ScrollRectAddon> scrollRect_;
};

} // namespace Orlind::App::Carousels
