/*
 * Shows one title's cover by loading the picture through the texture cache, sizing the button and
 * its shadow from it, then refreshing the favourite toggle and the surrounding layout. Initialize
 * and OnEnable both go through UpdateGraphics, which awaits UpdateCover and, inside it,
 * FetchAndSetCoverImage. The component may be gone after a wait, so the coroutines hold it by
 * host::Ref and look it up again. SetTitleData raises a generation counter, by which a load begun
 * for an earlier title finds out that its picture is stale.
 */
#include "app/ui/covers/CoverButton.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/content/TextureCache.hpp"
#include "app/ui/covers/CoverSizing.hpp"
#include "localization/Localization.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutGroup.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Covers {

HOST_REGISTER_COMPONENT(CoverButton, "CoverButton");

namespace {

host::RectTransform* RectOf(const host::Component* c) {
    return c ? c->GetObject().GetComponent<host::RectTransform>() : nullptr;
}

// A texture without area gives no aspect ratio, so it counts as no picture and comes back as null.
std::shared_ptr<host::Texture2D> Usable(const std::shared_ptr<host::Texture2D>& t) {
    return t && t->Width() > 0 && t->Height() > 0 ? t : nullptr;
}

} // namespace

void CoverButton::Fields(host::FieldVisitor& v) {
    v.Field("CoverImage", CoverImage);
    v.Field("shadowImage", shadowImage);
    v.Field("ButtonOverlay", ButtonOverlay);
    v.Field("favouritesCoverShape", favouritesCoverShape);
    v.Field("favouriteButton", favouriteButton);
    v.Field("favouritedToggledOnGraphic", favouritedToggledOnGraphic);
    v.Field("favouritedToggledOffGraphic", favouritedToggledOffGraphic);
    v.Field("shadowStrechCoeficientW", shadowStrechCoeficientW);
    v.Field("shadowStrechCoeficientH", shadowStrechCoeficientH);
}

host::RectTransform* CoverButton::rectTransform() const {
    return GetObject().GetComponent<host::RectTransform>();
}

void CoverButton::Awake() {
    if (auto* b = favouriteButton.Get()) {
        // The listener finds the component and reads its title at click time, so one subscription
        // serves each title the button is given later.
        host::Ref<CoverButton> self(this);
        b->onClick.Subscribe([self] {
            auto* c = self.Get();
            if (c && c->titleData_)
                Favourites::SetFavouriteStatus(c->titleData_, !Favourites::IsFavourite(c->titleData_));
        });
    }
}

void CoverButton::OnEnable() {
    host::Ref<CoverButton> self(this);
    // The token lets OnDisable remove this handler. Changes made while disabled go unheard; the
    // refresh below makes up for them.
    favouriteToken_ = Favourites::FavouriteStatusChanged().Subscribe([self](const TitlePtr& t) {
        if (auto* c = self.Get())
            c->UpdateFavButton(t);
    });
    if (titleData_)
        UpdateGraphics();
}

void CoverButton::OnDisable() {
    Favourites::FavouriteStatusChanged().Unsubscribe(favouriteToken_);
}

void CoverButton::SetTitleData(TitlePtr data) {
    titleData_ = std::move(data);
    // Raised on every call, also for null or the same title, so a load already under way no longer
    // applies.
    ++generation_;
}

host::Task<void> CoverButton::Initialize(TitlePtr data, bool uniformWidth) {
    // Given the title it already holds, the button keeps its generation and a running load stays
    // valid. The comparison is by pointer, so another record of the same title counts as new.
    if (data != titleData_)
        SetTitleData(std::move(data));
    hasUniformWidth_ = uniformWidth;
    co_await UpdateGraphics();
}

host::Task<void> CoverButton::UpdateGraphics() {
    host::Ref<CoverButton> self(this);
    co_await UpdateCover();
    if (auto* c = self.Get()) {
        c->UpdateFavouriteButton();
        // Comes last, because the group has to see the button's final size and active state.
        c->RelayoutParentGroup();
    }
}

host::Task<void> CoverButton::UpdateCover() {
    host::Ref<CoverButton> self(this);
    co_await FetchAndSetCoverImage();
    auto* c = self.Get();
    if (!c)
        co_return;
    auto* image = c->CoverImage.Get();
    const bool hasPicture = image && Usable(image->GetTexture());
    c->GetObject().SetActive(hasPicture);
    if (!hasPicture)
        co_return;
    // The button is sized first, since both fits below take their size from it.
    c->SetCoverButtonSize(0);
    c->FitToCoverButton(RectOf(image), 1, 1);
    c->FitToCoverButton(RectOf(c->shadowImage.Get()), c->shadowStrechCoeficientW, c->shadowStrechCoeficientH);
    if (auto* shadow = c->shadowImage.Get())
        shadow->SetEnabled(true);
}

host::Task<void> CoverButton::FetchAndSetCoverImage() {
    if (!CoverImage || !titleData_)
        co_return;
    const auto* translation = titleData_->ActiveTranslation(host::Localization::CurrentLanguageCode());
    // A title whose active translation has no cover has no picture: the button stays hidden.
    if (!translation || !translation->CoverAsset) {
        // Also removes an earlier title's picture, so UpdateCover finds none and hides the button.
        CoverImage->SetTexture(nullptr);
        co_return;
    }
    host::Ref<CoverButton> self(this);
    // Noted before the wait for comparison after it: a load begun at 4 is discarded if Clear has
    // meanwhile raised the counter to 5.
    const uint64_t asked = generation_;
    auto texture = co_await Caching::TextureCache::ReadFromCacheOrDownloadAsync(*translation->CoverAsset);
    auto* c = self.Get();
    // The button was cleared or given another title while the picture loaded: the picture is not its own.
    if (!c || c->generation_ != asked)
        co_return;
    if (auto* image = c->CoverImage.Get())
        image->SetTexture(std::move(texture));
}

void CoverButton::SetSize(host::Vector2 size, bool uniformWidth, float padding) {
    auto* image = CoverImage.Get();
    auto* rect = rectTransform();
    auto texture = image ? Usable(image->GetTexture()) : nullptr;
    if (!rect || !texture)
        return;
    auto sized = CoverSizeFor(texture->Width(), texture->Height(), size, uniformWidth, padding);
    if (!sized)
        return;
    auto scale = GetObject().LocalScale();
    // Width and height scale go back to 1, so that no earlier scaling distorts the new size; the z
    // scale is kept.
    GetObject().SetLocalScale({1, 1, scale.z});
    rect->SetSizeDelta(*sized);
}

void CoverButton::SetCoverButtonSize(float padding) {
    // Feeds the current size back in: one side is kept, the other recomputed from the picture. A
    // positive padding would shrink the kept side again on each call.
    if (auto* rect = rectTransform())
        SetSize(rect->Size(), hasUniformWidth_, padding);
}

void CoverButton::FitToCoverButton(host::RectTransform* picture, float w, float h) {
    auto* own = rectTransform();
    if (!picture || !own)
        return;
    const auto size = own->Size();
    // A button of 200 by 300 with the default shadow factors 1.08 and 1.06 gives a shadow of 216
    // by 318.
    picture->SetSizeDelta({size.x * w, size.y * h});
    if (auto* g = picture->GetObject().GetComponent<host::Graphic>())
        g->SetEnabled(true);
}

void CoverButton::UpdateFavouriteButton() {
    auto* shape = favouritesCoverShape.Get();
    // Hidden first, so the early return below leaves no toggle from an earlier title on show.
    if (shape)
        shape->GetObject().SetActive(false);
    // The null test must stand first, because the release date is read from the title while the
    // arguments are built; hence the plain true for the helper's title flag.
    if (!titleData_ ||
        !FavouriteToggleOffered(true, Session::HasInternet(), titleData_->OrlindRelease, host::Clock::UtcNow()))
        return;
    if (shape)
        shape->GetObject().SetActive(true);
    // Null stands for a refresh without an event, which passes the title check in UpdateFavButton.
    UpdateFavButton(nullptr);
}

void CoverButton::UpdateFavButton(const TitlePtr& updatedTitleFromEvent) {
    if (updatedTitleFromEvent && updatedTitleFromEvent != titleData_)
        return;
    if (!titleData_)
        return;
    if (auto* shape = favouritesCoverShape.Get())
        shape->SetColor(titleData_->TypeColor(Session::Environment().get()));
    const bool favourite = Favourites::IsFavourite(titleData_);
    if (auto* on = favouritedToggledOnGraphic.Get())
        on->SetActive(favourite);
    if (auto* off = favouritedToggledOffGraphic.Get())
        off->SetActive(!favourite);
}

void CoverButton::Clear() {
    // Removes the listeners on the overlay only; the one Awake put on the favourite button stays
    // and serves the next title.
    if (auto* b = ButtonOverlay.Get())
        b->onClick.Clear();
    SetTitleData(nullptr);
    if (auto* image = CoverImage.Get())
        image->SetTexture(nullptr);
}

void CoverButton::RelayoutParentGroup() {
    // Climbs to the nearest ancestor with a layout group and switches it off and on, to have it
    // arrange its children again. A disabled group stays off and still ends the search, so no
    // outer group is touched.
    for (auto* o = GetObject().Parent(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<host::LayoutGroup>()) {
            if (group->Enabled()) {
                group->SetEnabled(false);
                group->SetEnabled(true);
            }
            return;
        }
    }
}

} // namespace Orlind::App::Covers
