/*
 * Fills the details page from the session's selected title and lets the reader download, play,
 * favourite or leave it. OnEnable wires buttons and events, while OnScreenEnabled starts a visit:
 * it stores the title in metadata_, writes the page, starts the picture loaders and picks the
 * button group. Update then polls the title's bundle handler, and a new state passes through
 * ChooseButtonState, Show and DisplayOf to the button. OnScreenDisabled completes the visit's
 * life-cycle task, which stops loaders still waiting for pictures. Playing runs as a coroutine
 * kept in playing_, and the close reason decides where the reader goes next.
 */
#include "app/screens/DetailsScreen.hpp"

#include <algorithm>

#include "animation/Animator.hpp"
#include "app/analytics/DownloadFinishedEvent.hpp"
#include "app/analytics/DownloadStartedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/catalogue/records/MetadataUtility.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/flows/endpage/TitleReturn.hpp"
#include "app/flows/titleloading/TitleOpening.hpp"
#include "app/network/NetworkListener.hpp"
#include "app/popups/ErrorOverlay.hpp"
#include "app/popups/PackagedSprites.hpp"
#include "app/popups/VersionGateOverlay.hpp"
#include "app/screens/DetailsLanguage.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "app/screens/SearchScreen.hpp"
#include "app/ui/booktypes/ApplyBookType.hpp"
#include "app/ui/booktypes/TypeCharacters.hpp"
#include "app/ui/covers/CoverImage.hpp"
#include "app/ui/covers/CoverSizing.hpp"
#include "app/ui/covers/TitleCoverManager.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "app/ui/scrolling/RondelScrollRect.hpp"
#include "app/ui/widgets/ProgressBar.hpp"
#include "app/ui/widgets/SpriteStateToggle.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "resources/Resources.hpp"
#include "tasks/FrameTask.hpp"
#include "time/Clock.hpp"
#include "time/Random.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(DetailsScreen, "DetailsScreen");

using Orientation::DeviceOrientationManager;
using Popups::ErrorOverlay;
using Sound = UISoundPlayer::Category;
using Wendle::Engine::Analytics::AnalyticsEngine;

namespace {

// A tap on a catalogue cover comes here.
const bool g_detailsOpenerInstalled = Covers::TitleCoverManager::SetDetailsScreenOpener([] {
    // The opener is installed during static initialisation, so the screen is looked up at each
    // tap; without an instance the tap does nothing.
    if (auto* details = Screen<DetailsScreen>::Instance())
        details->GoTo();
});

// A reference that yields no object is passed over, so callers need not test their optional parts.
void SetActive(const host::Ref<host::SceneObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

// Both texts of the description area follow the interface language's direction.
void AlignForDirection(host::RichTextLabel* label, bool rightToLeft) {
    if (!label)
        return;
    label->isRightToLeftText = rightToLeft;
    label->alignment = rightToLeft ? host::TextAlignmentOptions::Right : host::TextAlignmentOptions::Left;
}

// References and flag are taken by value because the coroutine outlives the call that started it.
// Each label is looked up again after the wait, and AlignForDirection skips one that is gone.
host::FrameTask RealignNextFrame(host::Ref<host::RichTextLabel> description, host::Ref<host::RichTextLabel> about,
                                 bool rightToLeft) {
    co_await host::NextFrameWait{};
    AlignForDirection(description.Get(), rightToLeft);
    AlignForDirection(about.Get(), rightToLeft);
}

// Completes when the picture arrived (or failed to).
host::Task<void> Arrival(host::Task<Caching::TextureCache::TexturePtr> texture) {
    // The exception ends here, so the race in LoadScreenshotTextures sees a failed picture as
    // arrived and goes on to the next one.
    try {
        (void)co_await texture;
    } catch (const std::exception&) {
        // The cell shows its own fallback.
    }
}

// The illustrators, then the authors, each name once in its first place.
std::string CreditNames(const Backend::TitleData& title) {
    std::vector<std::string> names;
    // Illustrators A, B and authors B, C give A, B, C: B is found in the list already and is not
    // added again. The linear search keeps the order of first appearance.
    for (const auto* list : {&title.Illustrators, &title.Authors})
        for (const auto& name : *list)
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    return Backend::MetadataUtility::CombineNames(names);
}

} // namespace

// Lists the public references and settings; the visit's own state, such as metadata_ and the event
// tokens, stays out. A new public field needs a line here before a visitor can see it.
void DetailsScreen::Fields(host::FieldVisitor& v) {
    v.Field("titleLabel", titleLabel);
    v.Field("authorLabel", authorLabel);
    v.Field("publisherLabel", publisherLabel);
    v.Field("descriptionLabel", descriptionLabel);
    v.Field("aboutLabel", aboutLabel);
    v.Field("progressLabel", progressLabel);
    v.Field("maskedProgressLabel", maskedProgressLabel);
    v.Field("backButton", backButton);
    v.Field("favouriteToggle", favouriteToggle);
    v.Field("progressBarButton", progressBarButton);
    v.Field("progressBar", progressBar);
    v.Field("maskProgressBar", maskProgressBar);
    v.Field("playButton", playButton);
    v.Field("downloadIcon", downloadIcon);
    v.Field("downloadButtonFullRing", downloadButtonFullRing);
    v.Field("downloadButtonBrokenRing", downloadButtonBrokenRing);
    v.Field("downloadErrorButton", downloadErrorButton);
    v.Field("downloadButtonAnimator", downloadButtonAnimator);
    v.Field("updateColor", updateColor);
    v.Field("continueButton", continueButton);
    v.Field("replayButton", replayButton);
    v.Field("downloadOrPlayGroup", downloadOrPlayGroup);
    v.Field("continueOrReplayGroup", continueOrReplayGroup);
    v.Field("mainCoverImage", mainCoverImage);
    v.Field("leftCoverImage", leftCoverImage);
    v.Field("rightCoverImage", rightCoverImage);
    v.Field("leftCoverContainer", leftCoverContainer);
    v.Field("rightCoverContainer", rightCoverContainer);
    v.Field("bookItemList", bookItemList);
    v.Field("bookTypeController", bookTypeController);
    v.Field("titleTypeColors", titleTypeColors);
    v.Field("characterAnimationControllers", characterAnimationControllers);
    v.Field("charactersParent", charactersParent);
    v.Field("screenshotCarousel", screenshotCarousel);
    v.Field("flagImage", flagImage);
    v.Field("flagImageAdjuster", flagImageAdjuster);
    v.Field("lineShape", lineShape);
    v.Field("lineShapes", lineShapes);
}

// The order of the tests is the rule: a cached bundle wins over a running download, and that wins
// over the network. So (true, false, false) gives Play, since a downloaded title can be read
// offline, and (false, true, false) stays Downloading although the network is gone.
DetailsButtonState DetailsScreen::ChooseButtonState(bool existsInCache, bool downloadInProgress,
                                                    bool networkAvailable) {
    if (existsInCache)
        return DetailsButtonState::Play;
    if (downloadInProgress)
        return DetailsButtonState::Downloading;
    return networkAvailable ? DetailsButtonState::Download : DetailsButtonState::NoInternet;
}

DetailsButtonDisplay DetailsScreen::DisplayOf(DetailsButtonState state, bool versionValid) {
    // The values follow the field order of DetailsButtonDisplay: label, play icon, download icon,
    // full ring, broken ring, animator, error button, interactable. A field inserted there in the
    // middle would shift the looks here.
    switch (state) {
    case DetailsButtonState::Download:
        // An invalid version changes only the label: the button stays pressable, because a press
        // then opens the version gate instead of starting a download.
        return {versionValid ? DownloadTerm : UpdateTerm, false, true, true, false, true, false, true};
    case DetailsButtonState::Downloading:
        // The broken ring replaces the full one, and presses are locked while the download runs.
        return {DownloadingTerm, false, true, false, true, false, false, false};
    case DetailsButtonState::Play:
        return {ReadyGoTerm, true, false, true, false, true, false, true};
    case DetailsButtonState::NoInternet:
        break;
    }
    // NoInternet leaves the switch for this line, so the function returns a look for a value
    // outside the enum too.
    return {NoInternetTerm, false, false, true, false, false, true, false};
}

std::shared_ptr<Caching::AssetBundleHandler> DetailsScreen::Handler() const {
    // A title set from outside the catalogue may have no bundle for this device: no handler, no button.
    if (!metadata_ || !metadata_->RuntimeContentMetaData)
        return nullptr;
    return Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*metadata_);
}

// Takes the carousel's starting size, so that the first Update does not mistake it for a change
// from zero, and finds the text that SetFlagTextAndPosition later writes and measures.
void DetailsScreen::Awake() {
    if (auto* carousel = screenshotCarousel.Get())
        if (auto* rect = carousel->GetObject().GetComponent<host::RectTransform>())
            lastScreenshotCarouselRectSize_ = rect->Size();
    // The flag stands inside the text it follows.
    if (auto* flag = flagImage.Get())
        if (auto* parent = flag->GetObject().Parent())
            flagImageText_ = host::Ref<host::RichTextLabel>(parent->GetComponentInParent<host::RichTextLabel>());
}

// The callbacks hold a host::Ref instead of a bare pointer, so an event raised after the screen is
// gone finds nothing and returns. OnDisable gives back the tokens taken here.
void DetailsScreen::OnEnable() {
    SetTextAlignmentForLanguageDirection();
    host::Ref<DetailsScreen> self(this);
    networkToken_ = NetworkListener::NetworkStatusChanged().Subscribe([self](NetworkState) {
        if (auto* screen = self.Get())
            screen->UpdateDownloadStatus();
    });
    // Records are compared by pointer, not by id, so a change reported for another title leaves
    // the toggle alone.
    favouritesToken_ = Favourites::FavouriteStatusChanged().Subscribe([self](const TitlePtr& title) {
        auto* screen = self.Get();
        // Set without notifying: a change made elsewhere is no click here.
        if (screen && title && title == screen->metadata_)
            screen->SetFavouriteToggle();
    });
    if (auto* changed = DetailsLanguageChanged())
        languageToken_ = changed->Subscribe([self] {
            if (auto* screen = self.Get()) {
                screen->SetTextAlignmentForLanguageDirection();
                screen->UpdateLocalization();
            }
        });
    // A missing button still gets an empty token, which keeps the positions in buttonTokens_ equal
    // to those in OnDisable's array. Without progressBarButton, for example, slot 1 is empty and
    // slot 2 still belongs to continueButton.
    auto hook = [this, self](const host::Ref<host::Button>& button, void (DetailsScreen::*handler)()) {
        if (auto* b = button.Get())
            buttonTokens_.push_back(b->onClick.Subscribe([self, handler] {
                if (auto* screen = self.Get())
                    (screen->*handler)();
            }));
        else
            buttonTokens_.emplace_back();
    };
    // These four calls must keep the order of the array in OnDisable; otherwise a button would be
    // given another button's token.
    hook(backButton, &DetailsScreen::OnBackClicked);
    hook(progressBarButton, &DetailsScreen::DownloadOrReadSelectedBook);
    hook(continueButton, &DetailsScreen::ContinueSelectedBook);
    hook(replayButton, &DetailsScreen::StartSelectedBookOver);
    auto coverClicks = [self](TitlePtr title) {
        if (auto* screen = self.Get())
            screen->OnCoverImageClicked(std::move(title));
    };
    if (auto* cover = leftCoverImage.Get())
        leftCoverToken_ = cover->onCoverClicked.Subscribe(coverClicks);
    if (auto* cover = rightCoverImage.Get())
        rightCoverToken_ = cover->onCoverClicked.Subscribe(coverClicks);
}

void DetailsScreen::OnDisable() {
    NetworkListener::NetworkStatusChanged().Unsubscribe(networkToken_);
    Favourites::FavouriteStatusChanged().Unsubscribe(favouritesToken_);
    if (auto* changed = DetailsLanguageChanged())
        changed->Unsubscribe(languageToken_);
    // Same order as the hook calls in OnEnable. The loop ends at the shorter of the two lists, so
    // with no tokens held it touches no button.
    const host::Ref<host::Button>* buttons[] = {&backButton, &progressBarButton, &continueButton, &replayButton};
    for (size_t i = 0; i < buttonTokens_.size() && i < std::size(buttons); ++i)
        if (auto* b = buttons[i]->Get())
            b->onClick.Unsubscribe(buttonTokens_[i]);
    // Emptied so that the next OnEnable fills the slots from 0 again.
    buttonTokens_.clear();
    if (auto* cover = leftCoverImage.Get())
        cover->onCoverClicked.Unsubscribe(leftCoverToken_);
    if (auto* cover = rightCoverImage.Get())
        cover->onCoverClicked.Unsubscribe(rightCoverToken_);
    // This listener was added by SetFavouriteToggle, not by OnEnable.
    if (auto* toggle = favouriteToggle.Get())
        toggle->RemoveListener(favouriteClickToken_);
}

void DetailsScreen::SetTextAlignmentForLanguageDirection() {
    // Only the code "ar" counts as right to left; every other code is laid out from the left.
    const bool rightToLeft = host::Localization::CurrentLanguageCode() == "ar";
    AlignForDirection(descriptionLabel.Get(), rightToLeft);
    AlignForDirection(aboutLabel.Get(), rightToLeft);
    // The title takes the reading direction but keeps its alignment.
    if (auto* title = titleLabel.Get())
        title->isRightToLeftText = rightToLeft;
    // The labels' own layout runs in the first frame; the alignment is set again after it.
    StartTask(RealignNextFrame(descriptionLabel, aboutLabel, rightToLeft));
}

void DetailsScreen::OnScreenEnabled() {
    // Without a title there is nothing to show: the error overlay says so before anything is set up.
    if (!Session::SelectedTitle())
        ErrorOverlay::Assert(false, ErrorOverlay::ErrorState::NoBookMetadataSelected);
    metadata_ = Session::SelectedTitle();
    // A download flag of an earlier activation belongs to it.
    downloadInProgress_ = false;
    // Show returns early when the look is unchanged, so the last one is forgotten here to make the
    // new title's look apply even if its state is the same. The empty value also keeps
    // UpdateLocalization from showing a look before isSelectedTitleVersionValid_ is set for this
    // title.
    buttonState_.reset();
    host::Resources::UnloadUnusedAssets();

    DeviceOrientationManager::SetAllowedOrientations(host::ScreenOrientation::AutoRotation);
    host::Ref<DetailsScreen> self(this);
    // Given back first, so that enabling twice in a row does not leave two subscriptions.
    DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
    // The flag's place is computed from the laid-out text, which a turn of the device can change.
    orientationToken_ = DeviceOrientationManager::ScreenOrientationChanged.Subscribe([self](auto) {
        if (auto* screen = self.Get())
            screen->SetFlagTextAndPosition();
    });

    UpdateLocalization();
    ApplyBookTypeLook();
    SetFavouriteToggle();

    screenshotCount_ = 0;
    if (auto* carousel = screenshotCarousel.Get())
        carousel->ClearCells();
    // Each visit gets its own completion source. Loaders of an earlier visit hold that visit's
    // task, so they cannot take this visit for theirs.
    screenLifeCycle_.emplace();
    auto lifeCycle = screenLifeCycle_->GetTask();
    (void)LoadScreenshotTextures(lifeCycle, metadata_);
    (void)LoadFlagTextures(lifeCycle, metadata_);

    // Must be set before the calls below: the bar's colour, the choice of button group and the
    // label of the download look depend on it.
    isSelectedTitleVersionValid_ = metadata_->IsVersionValid();
    SetProgressBarColor();
    auto handler = Handler();
    // The pair needs both a cached bundle and a saved reading. A saved reading whose bundle is
    // missing leads to the main button, which downloads the title first.
    showContinueButton_ = handler && handler->ExistsInCache() && BookLoader::HasSavedStateForTitle(*metadata_);
    DecideButtonGroups();

    // With an empty list there is nothing to draw from, and the line keeps the sprite it has.
    if (auto* line = lineShape.Get(); line && !lineShapes.empty())
        line->SetSprite(Popups::LoadPackagedSprite(
            lineShapes[static_cast<size_t>(host::Random::Range(0, static_cast<int>(lineShapes.size())))]));
    // Applies the look at once, instead of leaving the previous title's button in place until the
    // next Update.
    UpdateDownloadStatus();
}

void DetailsScreen::OnScreenDisabled() {
    SetActive(charactersParent, false);
    // From here on this visit's loaders find their task done and return before they touch the page
    // again.
    if (screenLifeCycle_)
        screenLifeCycle_->TrySetResult();
    DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
    // A title to resume belongs to the visit that the end page opened; leaving the screen ends it.
    TitleReturn::SetTitleToReturnToOnBackPressed(nullptr);
}

void DetailsScreen::DecideButtonGroups() {
    // Exactly one group is on. A saved reading under an invalid version still gives the main
    // button, so the press meets the version gate.
    const bool pair = isSelectedTitleVersionValid_ && showContinueButton_;
    SetActive(continueOrReplayGroup, pair);
    SetActive(downloadOrPlayGroup, !pair);
}

void DetailsScreen::ApplyBookTypeLook() {
    SetActive(charactersParent, true);
    const auto list = BookTypeItemList::Load(bookItemList);
    // Stays null without a list or a matching entry; then the characters are all switched off and
    // the graphics turn mid grey.
    const BookTypeItem* type = list ? list->getInfoByMetadataName(metadata_->TitleType) : nullptr;
    // A controller is matched by its animationName against the type's metadataName, so both must
    // be spelled alike.
    for (const auto& controller : characterAnimationControllers)
        if (auto* c = controller.Get())
            c->GetObject().SetActive(type && c->animationName == type->metadataName);
    if (auto* controller = bookTypeController.Get())
        controller->changeMetaname(metadata_->TitleType);
    const host::Color color = type ? type->color : host::Color{0.5f, 0.5f, 0.5f, 1};
    for (const auto& graphic : titleTypeColors)
        if (auto* g = graphic.Get())
            g->SetColor(color);
}

void DetailsScreen::SetFavouriteToggle() {
    auto* toggle = favouriteToggle.Get();
    if (!toggle || !metadata_)
        return;
    const bool shown =
        Covers::FavouriteToggleOffered(true, Session::HasInternet(), metadata_->OrlindRelease, host::Clock::UtcNow());
    toggle->GetObject().SetActive(shown);
    // A hidden toggle keeps its old value and listener; both are renewed when it is next shown.
    if (!shown)
        return;
    // The listener is off while the value is set, so the change cannot run OnFavouriteClicked,
    // which would play a sound and store the status again. Removing it also keeps repeated calls
    // from stacking listeners.
    toggle->RemoveListener(favouriteClickToken_);
    toggle->SetValue(Favourites::IsFavourite(metadata_));
    host::Ref<DetailsScreen> self(this);
    favouriteClickToken_ = toggle->AddListener([self](bool state) {
        if (auto* screen = self.Get())
            screen->OnFavouriteClicked(state);
    });
}

void DetailsScreen::SetProgressBarColor() {
    // The normal colour is read once, before it is first overwritten. Read again on a later visit,
    // it could be the updateColor left by a title with an invalid version, which would then pass
    // for the normal one.
    if (!initialprogressBarColor_) {
        if (auto* button = progressBarButton.Get())
            progressbarImage_ = host::Ref<host::Graphic>(button->GetObject().GetComponent<host::Graphic>());
        if (auto* image = progressbarImage_.Get())
            initialprogressBarColor_ = image->GetColor();
    }
    // An image found here had its colour stored in the block above, in this call or an earlier
    // one, so the optional holds a value.
    if (auto* image = progressbarImage_.Get())
        image->SetColor(isSelectedTitleVersionValid_ ? *initialprogressBarColor_ : updateColor);
}

// Runs once for each visit and again for each change of language, which is why it takes the
// selection anew and rewrites the texts.
void DetailsScreen::UpdateLocalization() {
    if (!Session::SelectedTitle())
        ErrorOverlay::Assert(false, ErrorOverlay::ErrorState::NoBookMetadataSelected);
    metadata_ = Session::SelectedTitle();
    // Null when there is no translation to use. Title, publishers and description are then
    // emptied, while the credits stay, since they come from the title record itself.
    const Backend::TranslationData* translation =
        metadata_->ActiveTranslation(host::Localization::CurrentLanguageCode());
    // A first value only: Show sets the icon again to suit the look.
    SetActive(playButton, metadata_->RuntimeContentMetaData.has_value());
    if (auto* label = titleLabel.Get())
        label->SetText(translation ? translation->TitleNoBastard() : std::string());
    if (auto* label = authorLabel.Get())
        label->SetText(CreditNames(*metadata_));
    if (auto* label = publisherLabel.Get())
        label->SetText(translation ? translation->Publishers : std::string());
    // An empty description is cleared too: keeping the text of the title shown before would tell the
    // reader about another book.
    if (auto* label = descriptionLabel.Get())
        label->SetText(translation ? translation->Description : std::string());
    if (auto* controller = bookTypeController.Get())
        controller->changeMetaname(metadata_->TitleType);
    SetActive(leftCoverContainer, false);
    SetActive(rightCoverContainer, false);
    if (auto* cover = leftCoverImage.Get())
        cover->GetObject().SetActive(false);
    if (auto* cover = rightCoverImage.Get())
        cover->GetObject().SetActive(false);
    if (auto* cover = mainCoverImage.Get())
        (void)cover->DefineFromMetadata(metadata_);
    SetFlagTextAndPosition();
    // The button's label follows the language.
    if (buttonState_) {
        // Copied and reset first, because Show ignores a look equal to the stored one. A button in
        // the Downloading look would otherwise keep its label in the old language.
        const DetailsButtonState state = *buttonState_;
        buttonState_.reset();
        Show(state);
    }
}

void DetailsScreen::SetFlagTextAndPosition() {
    auto* text = flagImageText_.Get();
    if (!text) {
        host::Log::Warning("Can't find parent text for the flag, not showing flag");
        if (auto* flag = flagImage.Get())
            flag->SetEnabled(false);
        return;
    }
    text->SetText(host::Localization::Translate(FlagFromTerm) + " " + flagCountryNameText_.ToString());
    auto* flag = flagImage.Get();
    auto* flagRect = flag ? flag->GetObject().GetComponent<host::RectTransform>() : nullptr;
    if (!flagRect)
        return;
    // Rebuilt at once, because the character positions read below would otherwise still be those
    // of the previous text.
    text->ForceMeshUpdate();
    const auto& info = text->GetTextInfo();
    // Without characters there is no last corner, and back() on an empty list is undefined.
    if (info.characterInfo.empty())
        return;
    // The flag follows the text's last character.
    const host::Vector3 corner = text->LocalToWorld(info.characterInfo.back().bottomRight);
    // The corner is a world position, so it is set as one and then read back as an anchored
    // position, in which the flag's own width can be added. An anchored x of 120 and a width of 40
    // give 160; y is put to 0.
    flag->GetObject().SetPosition(corner);
    host::Vector2 anchored = flagRect->AnchoredPosition();
    flagRect->SetAnchoredPosition({anchored.x + flagRect->Size().x, 0});
}

host::Task<void> DetailsScreen::LoadFlagTextures(host::Task<void> screenLifeCycle, TitlePtr title) {
    host::Ref<DetailsScreen> self(this);
    // Text and flag stay hidden until a texture has arrived, so the previous title's country does
    // not linger and a title without countries shows neither.
    if (auto* text = flagImageText_.Get())
        text->SetEnabled(false);
    if (auto* flag = flagImage.Get())
        flag->SetEnabled(false);
    const std::vector<std::string> countryIds = title->OriginCountryIds.value_or(std::vector<std::string>{});
    // There is one flag image, so each flag that loads replaces the one before. If two countries
    // both load, the second one's flag and name remain.
    for (const auto& id : countryIds) {
        auto flagData = Session::GetById(Session::Flags(), id);
        if (!flagData || !flagData->DataReference)
            continue;
        auto texture = co_await Caching::TextureCache::ReadFromCacheOrDownloadAsync(*flagData->DataReference);
        // A flag that arrives after the visit ended belongs to a title no longer shown.
        auto* screen = self.Get();
        // After an await the members are reached through self and not through this, since the
        // component may be gone by then.
        if (!screen || screenLifeCycle.IsDone())
            co_return;
        // No picture came back for this country, so the next one is tried.
        if (!texture)
            continue;
        if (auto* flag = screen->flagImage.Get()) {
            flag->SetTexture(texture);
            flag->SetEnabled(true);
        }
        if (auto* text = screen->flagImageText_.Get())
            text->SetEnabled(true);
        // An id of "x" gives the term "app/country-flag-x-text".
        screen->flagCountryNameText_.mTerm = "app/country-flag-" + id + "-text";
        if (auto* adjuster = screen->flagImageAdjuster.Get())
            adjuster->AdjustFlagSize();
        // Comes last because it reads the country term and the flag's width, which the steps above
        // have just set.
        screen->SetFlagTextAndPosition();
    }
    co_await screenLifeCycle;
}

host::Task<void> DetailsScreen::LoadScreenshotTextures(host::Task<void> screenLifeCycle, TitlePtr title) {
    host::Ref<DetailsScreen> self(this);
    // The pictures are fetched one after another, so the carousel gets no cell for a picture that
    // has not been tried yet.
    for (size_t i = 0; i < title->Screenshots.size(); ++i) {
        std::vector<host::Task<void>> race;
        // The life cycle goes in first, so index 0 means that the visit ended and index 1 that the
        // picture is done. The race lets the loop stop at once when the reader leaves, instead of
        // waiting for a slow download.
        race.push_back(screenLifeCycle);
        race.push_back(Arrival(Caching::TextureCache::ReadFromCacheOrDownloadAsync(title->Screenshots[i])));
        const size_t first = co_await host::WhenAny(race);
        auto* screen = self.Get();
        // The task is asked as well as the index, because the visit may also have ended when the
        // picture won the race.
        if (first == 0 || !screen || screenLifeCycle.IsDone())
            co_return;
        // The first picture, at i = 0, makes the count 1. A failed one counts too and keeps its
        // cell.
        screen->SetScreenshotCount(static_cast<int>(i + 1));
    }
    co_await screenLifeCycle;
}

void DetailsScreen::SetScreenshotCount(int count) {
    screenshotCount_ = count;
    if (auto* carousel = screenshotCarousel.Get())
        carousel->SetCount(count);
}

void DetailsScreen::Update() {
    auto* carousel = screenshotCarousel.Get();
    // Standing before the size check, this acts only on a flag raised in an earlier frame. Moved
    // below it, the cells would be refreshed in the very frame of the change.
    if (shouldUpdateScroll_ && carousel) {
        carousel->RefreshCells();
        shouldUpdateScroll_ = false;
    }
    // The cells follow a new size of the carousel one frame after it changed.
    if (auto* rect = carousel ? carousel->GetObject().GetComponent<host::RectTransform>() : nullptr) {
        const host::Vector2 size = rect->Size();
        const float dx = size.x - lastScreenshotCarouselRectSize_.x, dy = size.y - lastScreenshotCarouselRectSize_.y;
        // Comparing squares spares the root: 1e-10 stands for a distance of 0.00001. A smaller
        // change does not update the stored size, so a slow drift adds up until it passes the
        // limit.
        if (dx * dx + dy * dy >= 1e-10f) {
            lastScreenshotCarouselRectSize_ = size;
            shouldUpdateScroll_ = true;
        }
    }
    // The handler is polled here for progress and state, which is how the bars move and how the
    // end of a download is noticed.
    if (metadata_)
        UpdateDownloadStatus();
}

void DetailsScreen::UpdateDownloadStatus() {
    auto handler = Handler();
    if (!handler)
        return;
    const float progress = handler->DownloadProgress();
    if (auto* bar = progressBar.Get())
        bar->SetFilledAmount(progress);
    if (auto* bar = maskProgressBar.Get())
        bar->SetFilledAmount(progress);
    const bool cached = handler->ExistsInCache();
    const bool downloading = handler->DownloadIsInProgress();
    // The flag is set where a download is started, and clearing it here makes the finished event
    // go out once for that download. A title that was cached before the visit sends none.
    if (cached && downloadInProgress_) {
        AnalyticsEngine::RegisterEvent(DownloadFinishedEvent(*metadata_, Session::IsDevModeAvailable()));
        downloadInProgress_ = false;
    } else if (!cached && !downloading) {
        // The download started here ended without a bundle: it failed or was cancelled.
        downloadInProgress_ = false;
    }
    Show(ChooseButtonState(cached, downloading, NetworkListener::IsAvailable()));
}

void DetailsScreen::Show(DetailsButtonState state) {
    // UpdateDownloadStatus leads here on every frame, so an unchanged look costs one comparison
    // instead of a translation and a dozen setters. An empty buttonState_ equals no look, which is
    // how callers force a repeat.
    if (buttonState_ == state)
        return;
    buttonState_ = state;
    const DetailsButtonDisplay display = DisplayOf(state, isSelectedTitleVersionValid_);
    const std::string label = host::Localization::Translate(display.label);
    for (auto* text : {progressLabel.Get(), maskedProgressLabel.Get()})
        if (text)
            text->SetText(label);
    // The icon needs bundle data as well as the right look.
    SetActive(playButton, display.playIcon && metadata_ && metadata_->RuntimeContentMetaData.has_value());
    SetActive(downloadIcon, display.downloadIcon);
    SetActive(downloadButtonFullRing, display.fullRing);
    SetActive(downloadButtonBrokenRing, display.brokenRing);
    SetActive(downloadErrorButton, display.errorButton);
    if (auto* animator = downloadButtonAnimator.Get())
        animator->SetEnabled(display.animator);
    if (auto* button = progressBarButton.Get())
        button->SetInteractable(display.interactable);
}

void DetailsScreen::DownloadOrReadSelectedBook() {
    try {
        if (!metadata_)
            return;
        // Tested before the bundle, so an invalid version opens the gate even for a title already
        // downloaded.
        if (!isSelectedTitleVersionValid_) {
            if (auto* gate = Popups::VersionGateOverlay::Instance())
                gate->Open();
            return;
        }
        auto handler = Handler();
        if (!handler) {
            host::Log::Error("The title " + metadata_->Id + " has no bundle for this device.");
            return;
        }
        if (!handler->ExistsInCache()) {
            // Show locks the button in this state; the test also covers a call that does not come
            // from a press.
            if (handler->DownloadIsInProgress())
                return;
            AnalyticsEngine::RegisterEvent(DownloadStartedEvent(*metadata_, Session::IsDevModeAvailable()));
            UISoundPlayer::Play(Sound::DownloadBook);
            (void)handler->LoadOrDownloadAsync(false);
            // The load is started before the status is read, because UpdateDownloadStatus clears
            // this flag when the handler reports neither a bundle nor a running download.
            downloadInProgress_ = true;
            UpdateDownloadStatus();
            return;
        }
        // With the pair on offer the reader chooses there, and the main button plays nothing.
        if (showContinueButton_)
            return;
        // A saved reading found after a download here is offered, never deleted unasked.
        if (BookLoader::HasSavedStateForTitle(*metadata_)) {
            showContinueButton_ = true;
            DecideButtonGroups();
            return;
        }
        // Reached only with a cached bundle and no saved reading, so starting over costs the
        // reader no progress.
        StartSelectedBookOver();
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
    }
}

void DetailsScreen::ContinueSelectedBook() {
    // Unlike starting over, this keeps the saved session and leaves out the maker's intro.
    playing_ = PlayBookAndHandleExit(false);
}

void DetailsScreen::StartSelectedBookOver() {
    // One title at a time: a second tap while one opens does nothing.
    if (BookLoader::IsTitleOpen() || (playing_.IsValid() && !playing_.IsDone()))
        return;
    // The deletion stands behind the guard, so a second tap cannot remove the session of the title
    // that is open, and before the opening, so the title starts afresh.
    if (auto title = Session::SelectedTitle())
        BookLoader::DeletePersistedBookSession(*title);
    playing_ = PlayBookAndHandleExit(true);
}

// A plain function around the coroutine: its guard reads playing_ before the caller assigns the
// result to it. A refused call returns a completed task and opens nothing.
host::Task<void> DetailsScreen::PlayBookAndHandleExit(bool showOrlindPresents) {
    if (BookLoader::IsTitleOpen() || (playing_.IsValid() && !playing_.IsDone()))
        return host::CompletedTask();
    return PlayAndRoute(showOrlindPresents);
}

host::Task<void> DetailsScreen::PlayAndRoute(bool showOrlindPresents) {
    host::Ref<DetailsScreen> self(this);
    try {
        UISoundPlayer::Play(Sound::StartBook);
        Session::SetCachedSearchInput(std::string());
        // Cleared so that a later press on back does not reopen an earlier title.
        TitleReturn::SetTitleToReturnToOnBackPressed(nullptr);
        lastPlayError_.clear();
        TitleOpening opening = TitleOpening::Open(Session::SelectedTitle(), showOrlindPresents);
        // One round for each time the title closes. Two restarts followed by a return to the
        // library make three rounds and raise closes_ by 3; an outcome other than PlayAgain or
        // Library just ends the loop.
        for (;;) {
            const BookLoader::BookExitReason reason = co_await opening.Playing();
            // The screen may be gone by the time the book closes; then only the bookkeeping is
            // skipped, and the routing below still runs.
            if (auto* screen = self.Get()) {
                ++screen->closes_;
                screen->lastExitReason_ = reason;
            }
            const TitleOpening::AfterClose after = opening.Closed(reason);
            if (after == TitleOpening::AfterClose::PlayAgain) {
                // From its start, with the maker's intro, as often as the reader restarts it.
                opening.Replay(true);
                continue;
            }
            if (after == TitleOpening::AfterClose::Library)
                ScreenNavigation::GoToCollection();
            break;
        }
    } catch (const std::exception& e) {
        host::Log::Exception(e, "DetailsScreen");
        // A failed play keeps its message for LastPlayError and brings the reader back to this
        // screen; the std::exception does not leave the coroutine.
        if (auto* screen = self.Get()) {
            screen->lastPlayError_ = e.what();
            screen->GoTo();
        }
    }
}

void DetailsScreen::OnBackClicked() {
    if (auto* carousel = screenshotCarousel.Get())
        carousel->SetAutoSwipe(true);
    UISoundPlayer::Play(Sound::GoBackToLibrary);
    // A title to return to comes before leaving: it is selected and played without the intro. Its
    // entry is cleared first, so the next press on back takes the ordinary way out.
    if (auto title = TitleReturn::TitleToReturnToOnBackPressed()) {
        Session::SetSelectedTitle(title);
        TitleReturn::SetTitleToReturnToOnBackPressed(nullptr);
        playing_ = PlayBookAndHandleExit(false);
        return;
    }
    // The bundle is unloaded only on the way out to the collection or the search; the return above
    // leaves it alone.
    if (auto handler = Handler(); handler && handler->AssetBundleIsLoaded())
        handler->UnloadLoadedAssetBundle();
    // A search text still kept leads back to the search. PlayAndRoute empties it, so after a book
    // was played back goes to the collection.
    if (Session::CachedSearchInput().empty())
        ScreenNavigation::GoToCollection();
    else if (auto* search = SearchScreen::Instance())
        search->GoTo();
}

void DetailsScreen::OnFavouriteClicked(bool state) {
    UISoundPlayer::Play(state ? Sound::FavoriteOn : Sound::FavoriteOff);
    // The cover reacts only when the title becomes a favourite, not when it stops being one.
    if (state)
        if (auto* cover = mainCoverImage.Get())
            cover->Favourite();
    if (metadata_)
        Favourites::SetFavouriteStatus(metadata_, state);
}

void DetailsScreen::OnCoverImageClicked(TitlePtr newMetadata) {
    auto* curtain = Transition::Find();
    host::Ref<DetailsScreen> self(this);
    // Captures by value because it may run after this method has returned, once the curtain has
    // closed.
    auto show = [self, newMetadata] {
        auto* screen = self.Get();
        if (!screen)
            return;
        // Must come before OnScreenEnabled, which takes its title from the session.
        Session::SetSelectedTitle(newMetadata);
        // The visit of the title shown before ends first: its tasks and subscriptions.
        screen->OnScreenDisabled();
        screen->OnScreenEnabled();
        // Looked up again, since the curtain found at the tap may be gone after the fade.
        if (auto* c = Transition::Find())
            c->FadeToTransparent(FadeTime, {});
    };
    // With a curtain the titles are swapped out of sight once it is opaque; without one the swap
    // happens at once.
    if (curtain)
        curtain->FadeToOpaque(FadeTime, show);
    else
        show();
}

} // namespace Orlind::App::Screens
