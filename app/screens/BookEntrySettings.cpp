/*
 * Shows one title and follows its bundle through the asset cache. Setup links the title, fills the
 * labels, requests the cover and shows the first download state; after that Update polls the cache
 * handler each frame, while language and network events refresh the texts and indicators.
 * DeleteTitle hides the entry, drops the favourite and the cached bundle, and leaves a flag by
 * which the owning list tells a deletion by the reader from a bundle that merely vanished.
 */
#include "app/screens/BookEntrySettings.hpp"

#include <string>

#include "app/analytics/TitleDeletedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/records/MetadataUtility.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/network/NetworkListener.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "localization/Localization.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(BookEntrySettings, "BookEntrySettings");

namespace {
void Show(const host::Ref<host::SceneObject>& object, bool shown) {
    if (auto* o = object.Get())
        o->SetActive(shown);
}
} // namespace

void BookEntrySettings::Fields(host::FieldVisitor& v) {
    v.Field("titleLabel", titleLabel);
    v.Field("authorLabel", authorLabel);
    v.Field("storageLabel", storageLabel);
    v.Field("downloadNotDoneIndicator", downloadNotDoneIndicator);
    v.Field("downloadDoneIndicator", downloadDoneIndicator);
    v.Field("networkErrorIndicator", networkErrorIndicator);
    v.Field("downloadProgressIndicator", downloadProgressIndicator);
    v.Field("deleteTitleButton", deleteTitleButton);
    v.Field("previewImage", previewImage);
    v.Field("previewImageAspectRatioFitter", previewImageAspectRatioFitter);
}

void BookEntrySettings::OnEnable() {
    // Empties the ring until Setup or the next Update reports the real progress.
    SetDownloadProgress(0);
    // The handlers hold a reference that is tested on every call, not a bare this, so an event
    // arriving after the entry is gone does nothing.
    host::Ref<BookEntrySettings> self(this);
    if (auto* button = deleteTitleButton.Get())
        deleteToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->DeleteTitle();
        });
    // An event that comes while no language is set is ignored, since there would be no translation
    // to choose.
    localizeToken_ = host::Localization::OnLocalize().Subscribe([self] {
        if (self && !host::Localization::CurrentLanguage().empty())
            self->SetLocalizedData();
    });
    // The availability comes from the event itself, while the download state is read afresh from
    // the cache.
    networkToken_ = NetworkListener::NetworkConnectionAvalible().Subscribe([self](bool available) {
        if (self && self->linkedMetadata_)
            self->SetDownloadState(self->CurrentState(), available);
    });
}

void BookEntrySettings::OnDisable() {
    if (auto* button = deleteTitleButton.Get())
        button->onClick.Unsubscribe(deleteToken_);
    host::Localization::OnLocalize().Unsubscribe(localizeToken_);
    NetworkListener::NetworkConnectionAvalible().Unsubscribe(networkToken_);
}

void BookEntrySettings::Update() {
    // Content metadata is required before the cache is asked for a handler; a title without it
    // keeps the state that Setup showed.
    if (!linkedMetadata_ || !linkedMetadata_->RuntimeContentMetaData)
        return;
    if (auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*linkedMetadata_))
        SetDownloadProgress(handler->DownloadProgress());
    // A download that finishes while the entry is shown turns it to downloaded at once, not only at the next
    // change of the connection.
    if (const auto state = CurrentState(); state != shownState_)
        SetDownloadState(state, NetworkListener::IsAvailable());
}

BookEntrySettings::DownloadState BookEntrySettings::CurrentState() const {
    if (!linkedMetadata_ || !linkedMetadata_->RuntimeContentMetaData)
        return DownloadState::NotDownloaded;
    auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*linkedMetadata_);
    if (!handler)
        return DownloadState::NotDownloaded;
    // Tested before the cache, so a bundle that is still loading counts as Downloading even if the
    // cache already reports it.
    if (handler->DownloadIsInProgress())
        return DownloadState::Downloading;
    return handler->ExistsInCache() ? DownloadState::Downloaded : DownloadState::NotDownloaded;
}

// The title must be linked first, because SetLocalizedData and CurrentState both read it. The list
// reuses entries for other titles, so the deletion flag of the previous title has to be cleared
// here.
void BookEntrySettings::Setup(TitlePtr metadata) {
    linkedMetadata_ = std::move(metadata);
    deletedByUser_ = false;
    SetLocalizedData();
    SetDownloadState(CurrentState(), NetworkListener::IsAvailable());
    float progress = 0;
    if (linkedMetadata_ && linkedMetadata_->RuntimeContentMetaData)
        if (auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*linkedMetadata_))
            progress = handler->DownloadProgress();
    SetDownloadProgress(progress);
}

host::Task<void> BookEntrySettings::SetLocalizedData() {
    // This copy keeps the title alive across the co_await below, even if Setup links another one
    // meanwhile; translation points to data reached through it.
    const TitlePtr title = linkedMetadata_;
    if (!title)
        co_return;
    const auto* translation = title->ActiveTranslation(host::Localization::CurrentLanguageCode());
    if (auto* label = titleLabel.Get())
        label->SetText((title->RuntimeEnv == "dev" ? "[*] " : "") + (translation ? translation->Title : std::string()));
    if (auto* label = authorLabel.Get())
        label->SetText(Backend::MetadataUtility::CombineNames(title->Authors));
    if (auto* label = storageLabel.Get())
        label->SetText(std::to_string(SizeInMegabytes(*title)) + " MB");
    // A translation without a cover has no picture to wait for.
    if (!translation || !translation->CoverAsset) {
        SetImage(nullptr);
        co_return;
    }
    // The entry can be destroyed while the cover loads, so after the wait it is reached only
    // through this reference.
    host::Ref<BookEntrySettings> self(this);
    std::shared_ptr<host::Texture2D> texture;
    try {
        texture = co_await Caching::TextureCache::ReadFromCacheOrDownloadAsync(*translation->CoverAsset);
    } catch (const std::exception&) {
        texture = nullptr; // the cache logged it; the preview stays transparent
    }
    if (auto* entry = self.Get())
        entry->SetImage(std::move(texture));
}

void BookEntrySettings::SetImage(std::shared_ptr<host::Texture2D> texture) {
    auto* preview = previewImage.Get();
    if (!preview)
        return;
    // An empty height would divide by zero below. Alpha 0 makes the preview invisible, as an image
    // without a texture would otherwise show as a plain white area.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        preview->SetTexture(nullptr);
        preview->SetColor({1, 1, 1, 0});
        return;
    }
    // Taken before the texture is moved away, after which the pointer is null. A cover of 600 by
    // 800 gives 0.75.
    const float ratio = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    preview->SetTexture(std::move(texture));
    preview->SetColor({1, 1, 1, 1});
    if (auto* fitter = previewImageAspectRatioFitter.Get())
        fitter->SetAspectRatio(ratio);
}

// Downloading with a network shows the not-done indicator together with the ring; downloading
// without one shows only the network error. A title that isn't downloading never shows the error,
// whatever the network does.
void BookEntrySettings::SetDownloadState(DownloadState status, bool networkAvailable) {
    // Update compares against this value, so recording it keeps the indicators from being set
    // again every frame.
    shownState_ = status;
    const bool downloading = status == DownloadState::Downloading;
    Show(downloadDoneIndicator, status == DownloadState::Downloaded);
    Show(networkErrorIndicator, downloading && !networkAvailable);
    Show(downloadNotDoneIndicator, status == DownloadState::NotDownloaded || (downloading && networkAvailable));
    if (auto* ring = downloadProgressIndicator.Get())
        ring->GetObject().SetActive(downloading && networkAvailable);
}

void BookEntrySettings::SetDownloadProgress(float progress) {
    if (auto* ring = downloadProgressIndicator.Get())
        ring->SetFillAmount(progress);
}

// Whole-number division rounds down: 5767168 bytes are 5.5 MB and give 5, and a bundle under
// 1048576 bytes gives 0. An unknown or non-positive size gives 0 too.
int64_t BookEntrySettings::SizeInMegabytes(const Backend::TitleData& title) {
    if (!title.RuntimeContentMetaData || title.RuntimeContentMetaData->SizeBytes <= 0)
        return 0;
    return title.RuntimeContentMetaData->SizeBytes / BytesPerMegabyte;
}

int64_t BookEntrySettings::GetStorage() const {
    return linkedMetadata_ ? SizeInMegabytes(*linkedMetadata_) : 0;
}

void BookEntrySettings::DeleteTitle() {
    const TitlePtr title = linkedMetadata_;
    if (!title)
        return;
    // Set before the bundle leaves the cache, so the list already finds the flag when it notices
    // that the title is no longer stored.
    deletedByUser_ = true;
    GetObject().SetActive(false);
    Favourites::SetFavouriteStatus(title, false);
    // The handler deletes the bundle; a title without content metadata has none, yet it is still
    // hidden, unfavourited and reported.
    if (title->RuntimeContentMetaData)
        if (auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*title))
            handler->DeleteInCache();
    Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(TitleDeletedEvent(*title, Session::IsDevModeAvailable()));
}

} // namespace Orlind::App::Screens
