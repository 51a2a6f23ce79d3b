/*
 * Builds and fills the places of a banner carousel, scales banner frames to the root canvas and
 * reports banner clicks. The content manager is driven in order: Reset makes the places, AddSlide
 * fills them one at a time, and FinishSlides shows the filled ones when fewer banners arrive than
 * there are places. carouselPlaces_, shadows_ and placeRoots_ are parallel lists indexed by page,
 * so they must grow and be cleared together. UpdateContent passes the page count on to the
 * ScrollRectAddon found in Awake.
 */
#include "app/ui/carousels/TopBanner.hpp"

#include <algorithm>
#include <cmath>

#include "app/ui/carousels/ScrollRectAddon.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/TopBannerInteractionEvent.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Carousels {

HOST_REGISTER_COMPONENT(TopBanner, "TopBanner");
HOST_REGISTER_COMPONENT(TopBannerElementScaler, "TopBannerElementScaler");
HOST_REGISTER_COMPONENT(TopBannerContentManager, "TopBannerContentManager");

void TopBanner::Fields(host::FieldVisitor& v) {
    v.Field("bannerId", bannerId);
    v.Field("targetTitleId", targetTitleId);
    v.Field("contentTransform", contentTransform);
    v.Field("buttonThatGoesToTitle", buttonThatGoesToTitle);
    v.Field("ShowShadowUnderneath", ShowShadowUnderneath);
    v.Field("TitleText", TitleText);
    v.Field("TimeOfTitleHeader", TimeOfTitleHeader);
}

void TopBanner::Awake() {
    auto* button = buttonThatGoesToTitle.Get();
    if (!button)
        return;
    host::Ref<TopBanner> self(this);
    // The ids are read at click time, so values assigned after Awake are the ones reported.
    button->onClick.Subscribe([self] {
        auto* banner = self.Get();
        if (!banner)
            return;
        Wendle::Engine::Analytics::TopBannerInteractionEvent event;
        event.Banner = banner->bannerId;
        event.TargetTitle = banner->targetTitleId;
        Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(event);
    });
}

void TopBannerElementScaler::Scale(float referenceWidth, float aspectRatio) {
    // Written as !(x > 0) so that NaN fails too, along with zero and negatives; isfinite then
    // rules out infinity.
    if (!(aspectRatio > 0) || !std::isfinite(aspectRatio) || !(referenceWidth > 0) || !std::isfinite(referenceWidth))
        return;
    auto* own = GetObject().GetComponent<host::RectTransform>();
    auto* canvas = GetObject().GetComponentInParent<host::Canvas>();
    auto* rootRect = canvas ? canvas->RootCanvas().GetObject().GetComponent<host::RectTransform>() : nullptr;
    if (!own || !rootRect)
        return;
    const float w = rootRect->Size().x;
    // The frame keeps its reference size and is scaled to the canvas: with a reference width of
    // 1000, a ratio of 2 and a canvas 500 wide, it is 1000 by 500 at scale 0.5, and the parent's
    // layout gets the scaled height, 250.
    own->SetSizeDelta({referenceWidth, referenceWidth / aspectRatio});
    const float scale = w / referenceWidth;
    GetObject().SetLocalScale({scale, scale, GetObject().LocalScale().z});
    if (auto* parent = GetObject().Parent())
        if (auto* element = parent->GetComponent<host::LayoutElement>())
            element->SetPreferredHeight(w / aspectRatio);
}

void TopBannerContentManager::Fields(host::FieldVisitor& v) {
    v.Field("carouselPositionPrefab", carouselPositionPrefab);
    v.Field("numberOfPages", numberOfPages);
}

void TopBannerContentManager::Awake() {
    scrollRect_ = host::Ref<ScrollRectAddon>(GetObject().GetComponentInParent<ScrollRectAddon>());
}

void TopBannerContentManager::Reset(int pagesCount) {
    numberOfPages = std::clamp(pagesCount, 0, MaxPages);
    pageIndex = -1;
    // Every earlier place goes, also those parked outside the content.
    for (auto& root : placeRoots_)
        if (auto* o = root.Get()) {
            // Detached first, so it no longer counts among the children that become pages,
            // whenever the destruction itself takes effect.
            o->SetParent(nullptr);
            host::Destroy(o);
        }
    // A copy is walked because SetParent changes the child list. This pass removes children that
    // Reset did not create itself.
    std::vector<host::SceneObject*> children(GetObject().Children().begin(), GetObject().Children().end());
    for (auto* child : children) {
        child->SetParent(nullptr);
        host::Destroy(child);
    }
    placeRoots_.clear();
    carouselPlaces_.clear();
    shadows_.clear();
    auto* prefab = carouselPositionPrefab.Get();
    if (!prefab)
        return;
    for (int i = 0; i < numberOfPages; ++i) {
        auto& place = host::Instantiate(*prefab, &GetObject());
        place.SetActive(true);
        placeRoots_.emplace_back(&place);
        auto* banner = place.GetComponentInChildren<TopBanner>(true);
        auto* content = banner ? banner->contentTransform.Get() : nullptr;
        // A null is stored when the place has no banner or content, which keeps the three lists
        // aligned.
        carouselPlaces_.emplace_back(content);
        auto* holder = content ? content->GetObject().Parent() : nullptr;
        // The shadow is found by its position in the template, as child 1 of the content's parent.
        auto* shadow = holder ? holder->Child(1) : nullptr;
        shadows_.emplace_back(shadow ? shadow->GetComponent<host::RectTransform>() : nullptr);
    }
}

void TopBannerContentManager::UpdateContent(int pagesCount) {
    pagesCount = std::clamp(pagesCount, 0, static_cast<int>(carouselPlaces_.size()));
    auto* scrollView = scrollRect_.Get();
    for (size_t i = 0; i < carouselPlaces_.size(); ++i) {
        const bool shown = static_cast<int>(i) < pagesCount;
        auto* content = carouselPlaces_[i].Get();
        auto* holder = content ? content->GetObject().Parent() : nullptr;
        if (holder)
            holder->SetActive(shown);
        auto* root = i < placeRoots_.size() ? placeRoots_[i].Get() : nullptr;
        // With five places and a count of 3, places 0 to 2 stay pages while 3 and 4 move under the
        // scroll view. This must come before UpdateScrollItems, which counts children.
        if (root)
            root->SetParent(shown ? &GetObject() : (scrollView ? &scrollView->GetObject() : &GetObject()));
    }
    if (auto* own = GetObject().GetComponent<host::RectTransform>()) {
        auto max = own->AnchorMax();
        // Anchors are fractions of the parent, so 3 pages put the right edge at 3 parent widths;
        // an empty carousel keeps 1.
        own->SetAnchorMax({static_cast<float>(std::max(1, pagesCount)), max.y});
    }
    if (scrollView) {
        // UpdateScrollItems recounts the children unless the count is manual, and then this value
        // is the one used.
        scrollView->pagesCount = pagesCount;
        scrollView->UpdateScrollItems();
        scrollView->ResetDotIndicator();
    }
}

host::SceneObject* TopBannerContentManager::AddSlide(const host::SceneObject& bannerTemplate) {
    if (pageIndex + 1 >= static_cast<int>(carouselPlaces_.size()))
        return nullptr;
    ++pageIndex;
    // Only the first and the last place refresh the pages: with five places, slides 2 to 4 stay
    // hidden until the fifth arrives or FinishSlides is called.
    if (pageIndex == 0 || pageIndex == static_cast<int>(carouselPlaces_.size()) - 1)
        UpdateContent(pageIndex + 1);
    auto* place = carouselPlaces_[static_cast<size_t>(pageIndex)].Get();
    if (!place)
        return nullptr;
    auto& banner = host::Instantiate(bannerTemplate, &place->GetObject());
    banner.SetActive(true);
    auto* top = banner.GetComponent<TopBanner>();
    if (auto* shadow = shadows_[static_cast<size_t>(pageIndex)].Get())
        shadow->GetObject().SetActive(top && top->ShowShadowUnderneath);
    return &banner;
}

void TopBannerContentManager::FinishSlides() {
    UpdateContent(pageIndex + 1);
}

} // namespace Orlind::App::Carousels
