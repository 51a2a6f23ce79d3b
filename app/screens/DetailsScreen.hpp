#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "app/flows/titleloading/BookLoader.hpp"
#include "app/ui/screenframework/Screen.hpp"
#include "localization/Localize.hpp"
#include "math/Math.hpp"
#include "objects/Ref.hpp"
#include "registry/EnumNames.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class Animator;
class Button;
class Graphic;
class RawImage;
class RectTransform;
class RichTextLabel;
class SceneObject;
class VectorImage;
} // namespace host

namespace Orlind::App {
class ApplyBookType;
class TypeCharacterAnimationController;
namespace Covers {
class CoverImage;
class TitleFlagRatioAdjuster;
} // namespace Covers
namespace UI {
class ProgressBar;
class SpriteStateToggle;
} // namespace UI
namespace Caching {
class AssetBundleHandler;
}
namespace Scrolling {
class RondelScrollRect;
}
} // namespace Orlind::App

namespace Orlind::App::Screens {

// The main button's four looks.
enum class DetailsButtonState { Download, Downloading, Play, NoInternet };

// What one look shows: the term of both progress labels and which parts are on.
struct DetailsButtonDisplay {
    std::string label;
    bool playIcon = false;
    bool downloadIcon = false;
    bool fullRing = false;
    bool brokenRing = false;
    bool animator = false;
    bool errorButton = false;
    bool interactable = false;
};

// The details of the selected title: cover, texts, book type, country flag, screenshots, favourite toggle and
// one main button that downloads the title, shows the download's progress and then plays it; a continue and
// a replay button take its place for a downloaded title with a saved reading. After the title is closed the
// screen goes on by the reason it was closed for.
class DetailsScreen : public Screen<DetailsScreen> {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    static constexpr float FadeTime = 0.3f;
    static constexpr const char* DownloadTerm = "app/download";
    static constexpr const char* DownloadingTerm = "app/downloading";
    static constexpr const char* UpdateTerm = "app/update-app";
    static constexpr const char* FlagFromTerm = "app/country-flag-from-text";
    static constexpr const char* NoInternetTerm = "app/error-no-internet-short";
    static constexpr const char* ReadyGoTerm = "app/ready-go";

    host::Ref<host::RichTextLabel> titleLabel, authorLabel, publisherLabel, descriptionLabel, aboutLabel, progressLabel,
        maskedProgressLabel;
    host::Ref<host::Button> backButton;
    host::Ref<UI::SpriteStateToggle> favouriteToggle;
    host::Ref<host::Button> progressBarButton;
    host::Ref<UI::ProgressBar> progressBar, maskProgressBar;
    host::Ref<host::SceneObject> playButton, downloadIcon, downloadButtonFullRing, downloadButtonBrokenRing,
        downloadErrorButton;
    host::Ref<host::Animator> downloadButtonAnimator;
    host::Color updateColor{0.93f, 0.55f, 0.2f, 1};
    // The buttons of the continue/replay pair.
    host::Ref<host::Button> continueButton, replayButton;
    host::Ref<host::SceneObject> downloadOrPlayGroup, continueOrReplayGroup;
    host::Ref<Covers::CoverImage> mainCoverImage, leftCoverImage, rightCoverImage;
    host::Ref<host::SceneObject> leftCoverContainer, rightCoverContainer;
    // The packaged book-type list.
    std::string bookItemList = "BookTypes";
    host::Ref<ApplyBookType> bookTypeController;
    std::vector<host::Ref<host::Graphic>> titleTypeColors;
    std::vector<host::Ref<TypeCharacterAnimationController>> characterAnimationControllers;
    host::Ref<host::SceneObject> charactersParent;
    // The screenshots, one cell each (cells carry ScrollIndexCallback3).
    host::Ref<Scrolling::RondelScrollRect> screenshotCarousel;
    host::Ref<host::RawImage> flagImage;
    host::Ref<Covers::TitleFlagRatioAdjuster> flagImageAdjuster;
    host::Ref<host::VectorImage> lineShape;
    // Packaged sprite names, one drawn at random on each enabling.
    std::vector<std::string> lineShapes;

    void Fields(host::FieldVisitor& v) override;

    void OnScreenEnabled() override;
    void OnScreenDisabled() override;

    // The main button, the continue button and the replay button.
    void DownloadOrReadSelectedBook();
    void ContinueSelectedBook();
    void StartSelectedBookOver();
    // Plays the selected title and goes on by the reason it was closed; with the maker's intro when asked.
    host::Task<void> PlayBookAndHandleExit(bool showOrlindPresents);
    void OnBackClicked();
    void OnFavouriteClicked(bool state);
    void UpdateLocalization();
    void UpdateDownloadStatus();
    void OnCoverImageClicked(TitlePtr newMetadata);

    // The look for the handler's state and the network.
    static DetailsButtonState ChooseButtonState(bool existsInCache, bool downloadInProgress, bool networkAvailable);
    static DetailsButtonDisplay DisplayOf(DetailsButtonState state, bool versionValid);

    const TitlePtr& Metadata() const { return metadata_; }
    bool IsSelectedTitleVersionValid() const { return isSelectedTitleVersionValid_; }
    bool ShowContinueButton() const { return showContinueButton_; }
    std::optional<DetailsButtonState> ButtonState() const { return buttonState_; }
    int ScreenshotCount() const { return screenshotCount_; }
    // The task of playing a title from this screen, while one runs.
    const host::Task<void>& Playing() const { return playing_; }
    // How many titles played from this screen were closed, the reason of the latest close, and the failure
    // of the latest play that could not open (empty when it opened).
    int Closes() const { return closes_; }
    std::optional<BookLoader::BookExitReason> LastExitReason() const { return lastExitReason_; }
    const std::string& LastPlayError() const { return lastPlayError_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<Caching::AssetBundleHandler> Handler() const;
    void Show(DetailsButtonState state);
    void SetTextAlignmentForLanguageDirection();
    void ApplyBookTypeLook();
    void SetFavouriteToggle();
    void SetProgressBarColor();
    void DecideButtonGroups();
    void SetFlagTextAndPosition();
    host::Task<void> LoadFlagTextures(host::Task<void> screenLifeCycle, TitlePtr title);
    host::Task<void> LoadScreenshotTextures(host::Task<void> screenLifeCycle, TitlePtr title);
    host::Task<void> PlayAndRoute(bool showOrlindPresents);
    // The carousel grows by one cell per screenshot that arrived.
    void SetScreenshotCount(int count);

    TitlePtr metadata_;
    bool isSelectedTitleVersionValid_ = true;
    bool showContinueButton_ = false;
    bool downloadInProgress_ = false;
    std::optional<DetailsButtonState> buttonState_;
    std::optional<host::TaskCompletionSource<void>> screenLifeCycle_;
    host::Ref<host::RichTextLabel> flagImageText_;
    host::LocalizedString flagCountryNameText_;
    host::Vector2 lastScreenshotCarouselRectSize_{};
    bool shouldUpdateScroll_ = false;
    int screenshotCount_ = 0;
    host::Ref<host::Graphic> progressbarImage_;
    std::optional<host::Color> initialprogressBarColor_;
    host::Task<void> playing_;
    int closes_ = 0;
    std::optional<BookLoader::BookExitReason> lastExitReason_;
    std::string lastPlayError_;
    std::vector<host::EventToken> buttonTokens_;
    host::EventToken networkToken_, favouritesToken_, languageToken_, orientationToken_, favouriteClickToken_;
    host::EventToken leftCoverToken_, rightCoverToken_;
};

} // namespace Orlind::App::Screens

HOST_ENUM_NAMES(Orlind::App::Screens::DetailsButtonState,
                {Orlind::App::Screens::DetailsButtonState::Download, "Download"},
                {Orlind::App::Screens::DetailsButtonState::Downloading, "Downloading"},
                {Orlind::App::Screens::DetailsButtonState::Play, "Play"},
                {Orlind::App::Screens::DetailsButtonState::NoInternet, "NoInternet"});
