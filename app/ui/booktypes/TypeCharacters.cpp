/*
 * Drives two kinds of type character, one through an animator and one through a video. The
 * animated one sets a boolean animator parameter, counts the loop events it gets back and clears
 * the parameter at loopCount; ClickedToStartNew starts the count again. The video one looks its
 * setting up by name, draws the first frame into a temporary render texture shared by image and
 * player, and has a frame task wait until the player is prepared. One play task is pending at
 * most, and run numbers tell whether it ended before its id was stored.
 */
#include "app/ui/booktypes/TypeCharacters.hpp"

#include <stdexcept>

#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(TypeCharacterAnimationController, "Orlind.App.TypeCharacterAnimationController");
HOST_REGISTER_COMPONENT(TypeCharactersVideoController, "Orlind.App.TypeCharactersVideoController");

// characterAnimator and currentLoop are not fields here: Awake finds the first and OnEnable resets
// the second.
void TypeCharacterAnimationController::Fields(host::FieldVisitor& v) {
    v.Field("animationButton", animationButton);
    v.Field("animationName", animationName);
    v.Field("parameterName", parameterName);
    v.Field("loopCount", loopCount);
}

void TypeCharacterAnimationController::Awake() {
    characterAnimator = host::Ref<host::Animator>(GetComponent<host::Animator>());
}

void TypeCharacterAnimationController::OnEnable() {
    // The handlers hold a Ref and test it before use, so a call that comes after the component is
    // gone does nothing.
    host::Ref<TypeCharacterAnimationController> self(this);
    if (auto* button = animationButton.Get())
        clickToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->ClickedToStartNew();
        });
    // The end test is an equality, so a stale count would never stop. With loopCount 1 and
    // currentLoop left at 1, the next loop would count 2 and pass the limit.
    currentLoop = 0;
    if (auto* animator = characterAnimator.Get()) {
        animator->SetBool(parameterName, true);
        loopToken_ = animator->animationEvent.Subscribe([self](const std::string& name) {
            if (self && self->IsActiveAndEnabled() && name == LoopEndedEvent)
                self->OnHasEnded();
        });
    }
}

// Each enable subscribes afresh. A subscription left behind would count every loop event twice.
void TypeCharacterAnimationController::OnDisable() {
    if (auto* button = animationButton.Get())
        button->onClick.Unsubscribe(clickToken_);
    if (auto* animator = characterAnimator.Get())
        animator->animationEvent.Unsubscribe(loopToken_);
}

void TypeCharacterAnimationController::ClickedToStartNew() {
    auto* animator = characterAnimator.Get();
    // A true parameter means the loops are still running, so the tap is ignored and the count
    // stays.
    if (!animator || animator->GetBool(parameterName))
        return;
    currentLoop = 0;
    animator->SetBool(parameterName, true);
}

void TypeCharacterAnimationController::OnHasEnded() {
    ++currentLoop;
    // With loopCount 3, the first two events leave the parameter true and the third clears it.
    if (currentLoop == loopCount)
        if (auto* animator = characterAnimator.Get())
            animator->SetBool(parameterName, false);
}

void TypeCharactersVideoController::Fields(host::FieldVisitor& v) {
    v.Field("animationSettingLookup", animationSettingLookup);
    v.Field("animationName", animationName);
    v.Field("thisRawImage", thisRawImage);
    v.Field("thisVideoPlayer", thisVideoPlayer);
}

void TypeCharactersVideoController::Awake() {
    // References set through the fields win; the components on the same object are the fallback.
    if (!thisRawImage)
        thisRawImage = host::Ref<host::RawImage>(GetComponent<host::RawImage>());
    if (!thisVideoPlayer)
        thisVideoPlayer = host::Ref<host::VideoPlayer>(GetComponent<host::VideoPlayer>());
    // With no name, nothing is set up until SetupFromAnimationSettings is called directly.
    if (!animationName.empty())
        SetupFromAnimationSettings(animationName);
}

void TypeCharactersVideoController::SetupFromAnimationSettings(const std::string& animationSettingsName) {
    if (animationSettingsName.empty())
        throw std::invalid_argument("animationSettingsName can not be null or empty (" + GetObject().Name() + ")");
    // A list given by SetLookup earlier is used as it is; otherwise the asset is loaded once and
    // kept for later calls.
    if (!lookup_)
        lookup_ = AnimationSettingList::Load(animationSettingLookup);
    // A list that fails to load is reported like a missing name, with the same exception type.
    if (!lookup_)
        throw std::out_of_range("\"" + animationSettingsName + "\" does not exist in " + animationSettingLookup);
    currentSettings = lookup_->GetByName(animationSettingsName);
    if (!currentSettings->characterAnimationVideoClip) {
        // A setting without a usable clip has no video: there is nothing to size a texture by.
        host::Log::Warning("The type character '" + animationSettingsName + "' on '" + GetObject().Name() +
                           "' has no video clip; it shows no video.");
        return;
    }
    // The texture must exist before the player is given it. Prepare comes last, and
    // PlayWhenPrepared polls for its result.
    MakeTargetTexture();
    if (auto* player = thisVideoPlayer.Get()) {
        player->SetClip(currentSettings->characterAnimationVideoClip);
        player->targetTexture = targetTexture;
        player->Prepare();
    }
}

void TypeCharactersVideoController::MakeTargetTexture() {
    if (!currentSettings || !currentSettings->characterAnimationVideoClip)
        return;
    // The old texture goes back first; otherwise each new setup or loss of contents would hold one
    // more temporary.
    host::RenderTexture::ReleaseTemporary(targetTexture);
    const auto& clip = *currentSettings->characterAnimationVideoClip;
    targetTexture = host::RenderTexture::GetTemporary(clip.width, clip.height);
    // The poster frame shows until the video runs.
    host::RenderTexture::Blit(currentSettings->FirstFrameTexture(), targetTexture);
    // Image and player both need the new texture, since the one they held has just been released.
    if (auto* image = thisRawImage.Get())
        image->SetRenderTexture(targetTexture);
    if (auto* player = thisVideoPlayer.Get())
        player->targetTexture = targetTexture;
}

void TypeCharactersVideoController::StartPlayTask(bool playUISound) {
    if (currentPlayAsSoonAsPossibleTask)
        StopTask(currentPlayAsSoonAsPossibleTask);
    currentPlayAsSoonAsPossibleTask = {};
    // Runs count from 1, so the initial finishedRun_ of 0 matches none of them.
    const uint64_t run = ++playRun_;
    host::FrameTaskId id = StartTask(PlayWhenPrepared(playUISound, run));
    // A player already prepared plays at once: the task has ended before it could be recorded.
    if (finishedRun_ != run)
        currentPlayAsSoonAsPossibleTask = id;
}

host::FrameTask TypeCharactersVideoController::PlayWhenPrepared(bool playUISound, uint64_t run) {
    host::Ref<host::VideoPlayer> player = thisVideoPlayer;
    // The wait also ends when the player is gone; the run is then still marked finished, so no
    // pending id stays behind.
    while (player && !player->isPrepared())
        co_await host::NextFrameWait{};
    finishedRun_ = run;
    currentPlayAsSoonAsPossibleTask = {};
    if (!player)
        co_return;
    player->Play();
    if (playUISound)
        Screens::UISoundPlayer::Play(Screens::UISoundPlayer::Category::Language1);
}

// A tap during a pending silent start is dropped, so that start stays silent.
void TypeCharactersVideoController::PlayAsSoonAsPossibleIfNotPlaying(bool playUISound) {
    auto* player = thisVideoPlayer.Get();
    if (currentPlayAsSoonAsPossibleTask || (player && player->isPlaying()))
        return;
    StartPlayTask(playUISound);
}

void TypeCharactersVideoController::OnEnable() {
    StartPlayTask(false);
}

void TypeCharactersVideoController::Update() {
    // A texture that is alive but not created has lost its contents; one never made is not alive
    // and is skipped.
    if (targetTexture.IsAlive() && !targetTexture.IsCreated())
        MakeTargetTexture();
}

void TypeCharactersVideoController::OnDisable() {
    // The pending task stops with the component; enabling starts a fresh one.
    currentPlayAsSoonAsPossibleTask = {};
}

void TypeCharactersVideoController::OnDestroy() {
    host::RenderTexture::ReleaseTemporary(targetTexture);
}

} // namespace Orlind::App
