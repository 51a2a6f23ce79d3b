#pragma once
#include <cstdint>
#include <memory>

#include "app/catalogue/records/TitleData.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class AspectRatioFitter;
class Button;
class Image;
class RawImage;
class RichTextLabel;
class Texture2D;
} // namespace host

namespace Orlind::App::Screens {

// One stored title in the settings screen's list: its cover, title, authors and size in MB, whether it is
// downloaded, downloading (with its progress, or a network error while there is no network) or not, and a
// button that deletes it from the device.
class BookEntrySettings : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    enum class DownloadState { NotDownloaded = 0, Downloading = 1, Downloaded = 2 };

    static constexpr int64_t BytesPerMegabyte = 1048576;

    host::Ref<host::RichTextLabel> titleLabel;
    host::Ref<host::RichTextLabel> authorLabel;
    host::Ref<host::RichTextLabel> storageLabel;
    host::Ref<host::SceneObject> downloadNotDoneIndicator;
    host::Ref<host::SceneObject> downloadDoneIndicator;
    host::Ref<host::SceneObject> networkErrorIndicator;
    host::Ref<host::Image> downloadProgressIndicator;
    host::Ref<host::Button> deleteTitleButton;
    host::Ref<host::RawImage> previewImage;
    host::Ref<host::AspectRatioFitter> previewImageAspectRatioFitter;

    void Fields(host::FieldVisitor& v) override;

    const TitlePtr& LinkedMetadata() const { return linkedMetadata_; }
    // Deleted by the reader (not merely gone from the cache).
    bool WasDeletedByUser() const { return deletedByUser_; }

    void Setup(TitlePtr metadata);
    host::Task<void> SetLocalizedData();
    void SetDownloadState(DownloadState status, bool networkAvailable);
    void SetDownloadProgress(float progress);
    void SetImage(std::shared_ptr<host::Texture2D> texture);
    // The title's bundle size in whole megabytes.
    int64_t GetStorage() const;
    static int64_t SizeInMegabytes(const Backend::TitleData& title);
    void DeleteTitle();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    DownloadState CurrentState() const;

    TitlePtr linkedMetadata_;
    bool deletedByUser_ = false;
    DownloadState shownState_ = DownloadState::NotDownloaded;
    host::EventToken deleteToken_, localizeToken_, networkToken_;
};

} // namespace Orlind::App::Screens
