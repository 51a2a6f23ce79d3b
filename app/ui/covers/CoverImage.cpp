/*
 * Shows a title's cover at the picture's own aspect ratio and passes clicks on together with the
 * title. DefineFromMetadata picks the active translation's cover, awaits the texture cache and
 * hands the result to SetImage, while a generation counter drops results overtaken by a later
 * call. A separate small component derives a flag picture's height from its width.
 */
#include "app/ui/covers/CoverImage.hpp"

#include "animation/ParticleSystem.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "localization/Localization.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"

namespace Orlind::App::Covers {

HOST_REGISTER_COMPONENT(CoverImage, "CoverImage");
HOST_REGISTER_COMPONENT(TitleFlagRatioAdjuster, "TitleFlagRatioAdjuster");

void CoverImage::Fields(host::FieldVisitor& v) {
    v.Field("previewImage", previewImage);
    v.Field("previewImageAspectRatioFitter", previewImageAspectRatioFitter);
    v.Field("button", button);
    v.Field("heartEffect", heartEffect);
    v.Field("ComingSoonGroup", ComingSoonGroup);
}

void CoverImage::OnEnable() {
    if (auto* b = button.Get()) {
        host::Ref<CoverImage> self(this);
        clickToken_ = b->onClick.Subscribe([self] {
            auto* c = self.Get();
            // Clicks that come before a title is set are ignored.
            if (c && c->titleData_ && c->onCoverClicked.HasSubscribers())
                c->onCoverClicked.Raise(c->titleData_);
        });
    }
}

void CoverImage::OnDisable() {
    if (auto* b = button.Get())
        b->onClick.Unsubscribe(clickToken_);
    StopAllTasks();
}

host::Task<void> CoverImage::DefineFromMetadata(TitlePtr metadata, std::function<void()> onLoadedCallback) {
    titleData_ = std::move(metadata);
    // Raised before the no-cover exit, so that even a title without a cover cancels a load still
    // running for the previous one.
    const uint64_t mine = ++generation_;
    if (auto* group = ComingSoonGroup.Get())
        group->SetActive(false);
    const auto* translation =
        titleData_ ? titleData_->ActiveTranslation(host::Localization::CurrentLanguageCode()) : nullptr;
    // No cover to show: nothing is drawn rather than a null reference asked for.
    if (!translation || !translation->CoverAsset) {
        SetImage(nullptr);
        // The callback runs here too, so a caller waiting for it is not left hanging. A call that
        // was overtaken returns without running it.
        if (onLoadedCallback)
            onLoadedCallback();
        co_return;
    }
    // Copied, because a later call may replace the title during the wait.
    const Backend::ContentDataReference cover = *translation->CoverAsset;
    // With a cached version the previous picture stays up until the new one replaces it.
    if (!Caching::FirebaseFileCache::AnyVersionExistsInCache(cover))
        SetImage(nullptr);
    host::Ref<CoverImage> self(this);
    auto texture = co_await Caching::TextureCache::ReadFromCacheOrDownloadAsync(cover);
    auto* c = self.Get();
    if (!c || c->generation_ != mine)
        co_return;
    c->SetImage(std::move(texture));
    if (onLoadedCallback)
        onLoadedCallback();
}

void CoverImage::SetImage(std::shared_ptr<host::Texture2D> texture) {
    auto* image = previewImage.Get();
    if (!image)
        return;
    // The size test also guards the division below; a 600 by 900 picture gives a ratio of about
    // 0.67.
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        if (auto* fitter = previewImageAspectRatioFitter.Get())
            fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
        image->SetTexture(std::move(texture));
        // Undoes the transparent colour that a call without a picture leaves behind; otherwise the
        // new texture would stay invisible.
        image->SetColor({1, 1, 1, 1});
    } else {
        image->SetColor({0, 0, 0, 0});
    }
}

void CoverImage::Favourite() {
    if (auto* effect = heartEffect.Get())
        effect->Play(true);
}

void TitleFlagRatioAdjuster::Awake() {
    // Looked up once here; until then AdjustFlagSize finds empty references and does nothing.
    flagImage_ = host::Ref<host::RawImage>(GetObject().GetComponent<host::RawImage>());
    flagRectTransform_ = host::Ref<host::RectTransform>(GetObject().GetComponent<host::RectTransform>());
}

void TitleFlagRatioAdjuster::AdjustFlagSize() {
    auto* image = flagImage_.Get();
    auto* rect = flagRectTransform_.Get();
    const auto& texture = image ? image->GetTexture() : nullptr;
    if (!rect || !texture || texture->Width() <= 0 || texture->Height() <= 0)
        return;
    // The width is kept: a 300 by 200 picture at width 60 gets height 40.
    const float w = rect->Size().x;
    rect->SetSizeDelta({w, static_cast<float>(texture->Height()) / static_cast<float>(texture->Width()) * w});
}

} // namespace Orlind::App::Covers
