#include "app/screens/CategoryView.hpp"

#include "app/screens/CollectionScreen.hpp"
#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/layout/ParentRoutedScrollRect.hpp"
#include "app/ui/pooling/PoolTemplate.hpp"
#include "localization/Localize.hpp"
#include "log/Log.hpp"
#include "objects/Scene.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "resources/Resources.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace Orlind::App::Screens {

host::SceneObject* InstantiateTemplate(const std::string& name, host::SceneObject& parent) {
    auto found = Pooling::TemplateResources::Load(name);
    if (!found || !parent.GetScene()) {
        host::Log::Error("The interface template '" + name + "' cannot be built.");
        return nullptr;
    }
    host::SceneObject* made = found->Instantiate(*parent.GetScene());
    if (!made)
        return nullptr;
    made->SetParent(&parent, false);
    // A nested scroll view of the copy was made before it had a parent: it hands drags across its own
    // direction to the scroll view it now lies in.
    auto* outer = parent.GetComponentInParent<host::ScrollRect>();
    for (auto* nested : made->GetComponentsInChildren<Layout::ParentRoutedScrollRect>(true))
        if (!nested->parentScrollRect)
            nested->parentScrollRect = host::Ref<host::ScrollRect>(outer);
    return made;
}

void CategoryView::Fields(host::FieldVisitor& v) {
    v.Field("titleText", titleText);
    v.Field("textLocalization", textLocalization);
    v.Field("coverParent", coverParent);
    v.Field("iconImage", iconImage);
    v.Field("iconTextures", iconTextures);
    v.Field("iconDistance", iconDistance);
}

void CategoryView::Init(const Backend::CollectionPageCategory& category) {
    if (auto* localize = textLocalization.Get())
        localize->SetTerm(category.LocString());
    PlaceIcon();
    categoryID_ = category.Id;
    coverButtons_.clear();

    auto* icon = iconImage.Get();
    if (!icon)
        return;
    static constexpr const char* iconIds[] = {"favourites", "animated", "basic", "interactive"};
    for (size_t i = 0; i < std::size(iconIds); ++i) {
        if (category.Id != iconIds[i])
            continue;
        if (i < iconTextures.size())
            icon->SetTexture(host::Resources::LoadTexture(iconTextures[i]));
        return;
    }
    icon->GetObject().SetActive(false);
}

void CategoryView::PlaceIcon() {
    auto* label = titleText.Get();
    auto* icon = iconImage.Get();
    if (!label || !icon)
        return;
    label->ForceMeshUpdate();
    // After the last drawn character; a title that draws nothing (an empty translation, or only tags) puts
    // the icon at the start of the title's rectangle instead.
    const int count = label->CharacterCount();
    host::Vector3 corner;
    if (count > 0) {
        corner = label->LocalToWorld(label->GetTextInfo().characterInfo[static_cast<size_t>(count - 1)].bottomRight);
    } else {
        auto* rect = label->GetObject().GetComponent<host::RectTransform>();
        corner = label->LocalToWorld(rect ? rect->GetRect().min() : host::Vector2{});
    }
    corner.x += iconDistance;
    icon->GetObject().SetPosition(corner);
}

host::Task<void> CategoryView::CreateCoverView(CollectionScreen& bookApp, const std::string& coverPrefab,
                                               TitlePtr titleData, host::SceneObject& parent) {
    host::SceneObject* instance = InstantiateTemplate(coverPrefab, parent);
    auto* cover = instance ? instance->GetComponent<Covers::CoverButton>() : nullptr;
    if (!cover)
        throw std::runtime_error("The cover template '" + coverPrefab + "' has no cover button.");
    if (titleData)
        instance->SetName(titleData->Id);
    host::Ref<CollectionScreen> app(&bookApp);
    if (auto* overlay = cover->ButtonOverlay.Get())
        overlay->onClick.Subscribe([app, titleData] {
            if (auto* screen = app.Get())
                screen->ShowDetails(titleData);
        });
    instance->SetActive(false);
    host::Ref<CategoryView> self(this);
    host::Ref<Covers::CoverButton> button(cover);
    try {
        co_await cover->Initialize(titleData, false);
    } catch (const std::exception&) {
        // The picture could not be read (the texture cache said why): the cover stays hidden, the row goes on.
        co_return;
    }
    // The row (and its covers) may have been destroyed by a later activation meanwhile.
    if (auto* view = self.Get(); view && button.Get())
        view->coverButtons_.push_back(button);
}

HOST_REGISTER_COMPONENT(CategoryView, "CategoryView");

} // namespace Orlind::App::Screens
