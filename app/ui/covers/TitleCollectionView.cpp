/*
 * Lists titles as covers under a header and keeps the heights around them in step. Awake finds the
 * column layout on the same object and listens for the height it needs, which AdjustContentHeight
 * turns into sizes for the view, its content and the logo position. ShowTitles clears the old
 * covers, switches the header, awaits Populate and then gives the parent the content's height. A
 * counter raised by Clear keeps an overtaken call from touching that height.
 */
#include "app/ui/covers/TitleCollectionView.hpp"

#include "app/ui/covers/ColumnLayout.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Covers {

HOST_REGISTER_COMPONENT(TitleCollectionView, "TitleCollectionView");

namespace {

float HeightOf(const host::Ref<host::RectTransform>& r) {
    auto* rect = r.Get();
    return rect ? rect->Size().y : 0;
}

bool Shown(const host::Component* c) {
    return c && c->GetObject().ActiveSelf();
}

void Show(host::Component* c, bool shown) {
    if (c)
        c->GetObject().SetActive(shown);
}

} // namespace

void TitleCollectionView::Fields(host::FieldVisitor& v) {
    v.Field("content", content);
    v.Field("headerText", headerText);
    v.Field("headerNoContentText", headerNoContentText);
    v.Field("descriptionNoContentText", descriptionNoContentText);
    v.Field("iconImage", iconImage);
    v.Field("header", header);
    v.Field("logo", logo);
    v.Field("additionalContentRects", additionalContentRects);
    v.Field("iconDistance", iconDistance);
    v.Field("Id", Id);
}

void TitleCollectionView::Awake() {
    // Stays null when the object has no column layout; the other methods then skip the covers but
    // still handle the header.
    coverLayout_ = GetObject().GetComponent<ColumnLayout>();
    if (coverLayout_) {
        host::Ref<TitleCollectionView> self(this);
        coverLayout_->AddChangeListener([self](float h) {
            if (auto* view = self.Get())
                view->AdjustContentHeight(h);
        });
    }
    if (auto* c = content.Get()) {
        // Local y = -(header height), through the anchored position that the rect keeps.
        c->GetRect();
        const float y = c->GetObject().LocalPosition().y;
        const auto a = c->AnchoredPosition();
        // Shifts by the difference to the wanted local y: with a header of 80 and a local y of -30
        // the shift is -50, which ends at -80.
        c->SetAnchoredPosition({a.x, a.y + (-HeightOf(header) - y)});
    }
}

host::RectTransform* TitleCollectionView::ParentRect() const {
    auto* parent = GetObject().Parent();
    return parent ? parent->GetComponent<host::RectTransform>() : nullptr;
}

host::RectTransform* TitleCollectionView::OwnRect() const {
    return GetObject().GetComponent<host::RectTransform>();
}

float TitleCollectionView::Position() const {
    auto* c = content.Get();
    return c ? c->AnchoredPosition().x : 0;
}

void TitleCollectionView::SetPosition(float x) {
    if (auto* c = content.Get())
        c->SetAnchoredPosition({x, c->AnchoredPosition().y});
}

void TitleCollectionView::Build() {
    AdjustHeader(false);
    if (coverLayout_)
        coverLayout_->GenerateLayout();
}

void TitleCollectionView::Clear() {
    // A ShowTitles still awaiting Populate then sees a different number and leaves the parent
    // alone.
    ++shows_;
    if (coverLayout_)
        coverLayout_->Clear();
    if (auto* parent = ParentRect())
        parent->SetSizeDelta({parent->SizeDelta().x, 0});
}

host::Task<void> TitleCollectionView::ShowTitles(std::vector<TitlePtr> titles) {
    Clear();
    // Must be read after Clear, which raises the counter; that gives each call its own number.
    const uint64_t mine = shows_;
    std::vector<TitlePtr> kept;
    for (auto& t : titles)
        if (t)
            kept.push_back(std::move(t));
    // The copy stays behind for Rebuild, since the local list is moved into Populate.
    titles_ = kept;
    // The header first, so that the height counts the logo by what is shown now.
    AdjustHeader(!titles_.empty());
    if (!coverLayout_)
        co_return;
    host::Ref<TitleCollectionView> self(this);
    co_await coverLayout_->Populate(std::move(kept));
    auto* view = self.Get();
    if (!view || view->shows_ != mine)
        co_return;
    if (auto* parent = view->ParentRect())
        parent->SetSizeDelta({0, HeightOf(view->content)});
}

host::Task<void> TitleCollectionView::Rebuild() {
    // Only the layout is cleared here; ShowTitles runs the full Clear later. The old covers go
    // before Build makes new columns.
    if (coverLayout_)
        coverLayout_->Clear();
    Build();
    // Forces the layout now, so that ShowTitles works with sizes that match the new columns.
    if (auto* parent = ParentRect())
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
    // Passed by value, so ShowTitles can empty its parameter and reassign titles_ without losing
    // the list.
    co_await ShowTitles(titles_);
}

void TitleCollectionView::AdjustContentHeight(float contentHeight) {
    const float h = HeightOf(header);
    // The logo takes room exactly while it is shown.
    const float l = Shown(logo.Get()) ? HeightOf(logo) : 0;
    // Additional rects count for the content only: header 80, logo 40, covers 1000 and one active
    // extra of 60 give 1120 here and 1180 for the content.
    if (auto* own = OwnRect())
        own->SetSizeDelta({0, h + l + contentHeight});
    float e = 0;
    for (auto& r : additionalContentRects)
        if (auto* rect = r.Get(); rect && rect->GetObject().ActiveSelf())
            e += rect->Size().y;
    auto* c = content.Get();
    if (c)
        c->SetSizeDelta({0, h + l + e + contentHeight});
    if (auto* lg = logo.Get(); lg && c) {
        // Needs the content size set just above. With own y 0, content height 1180 and a logo of
        // 40, the logo goes to y -1140, which leaves its own height free at the end.
        const float ownY = GetObject().LocalPosition().y;
        lg->GetObject().SetLocalPosition({0, -(ownY + c->Size().y - lg->Size().y), 0});
    }
}

void TitleCollectionView::AdjustHeader(bool anyTitles) {
    // Switched before the header test, so that a view without a header still shows or hides its
    // logo.
    Show(logo.Get(), anyTitles);
    if (!header)
        return;
    Show(headerText.Get(), anyTitles);
    Show(headerNoContentText.Get(), !anyTitles);
    Show(descriptionNoContentText.Get(), !anyTitles);
    // SetIconPosition reads character data, so the text meshes must be brought up to date first.
    for (auto* label : {headerText.Get(), headerNoContentText.Get()})
        if (label)
            label->ForceMeshUpdate();
    SetIconPosition(anyTitles ? headerText.Get() : headerNoContentText.Get());
}

void TitleCollectionView::SetIconPosition(host::RichTextLabel* shown) {
    auto* icon = iconImage.Get();
    if (!icon)
        return;
    // Placed after the last drawn character; a header that draws nothing has no place for it.
    const int count = shown ? shown->CharacterCount() : 0;
    // Remembered for SetIconTexture, whose texture may come after the header was laid out.
    iconPlaced_ = count > 0;
    if (!iconPlaced_) {
        icon->GetObject().SetActive(false);
        return;
    }
    // Without a texture the icon is not switched on here; SetIconTexture does that when one
    // arrives.
    if (icon->GetTexture())
        icon->GetObject().SetActive(true);
    const auto& last = shown->GetTextInfo().characterInfo[static_cast<size_t>(count - 1)];
    // The corner is in the label's own space and is converted to world space, so iconDistance is
    // added in world units.
    host::Vector3 corner = shown->LocalToWorld(last.bottomRight);
    corner.x += iconDistance;
    icon->GetObject().SetPosition(corner);
}

void TitleCollectionView::SetIconTexture(std::shared_ptr<host::Texture2D> texture) {
    auto* icon = iconImage.Get();
    if (!icon)
        return;
    if (!texture) {
        icon->SetTexture(nullptr);
        icon->GetObject().SetActive(false);
        return;
    }
    icon->SetTexture(std::move(texture));
    // With no drawn character to follow, the icon stays hidden even though it now has a texture.
    icon->GetObject().SetActive(iconPlaced_);
}

} // namespace Orlind::App::Covers
