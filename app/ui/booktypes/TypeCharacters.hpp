#pragma once
#include <memory>
#include <optional>
#include <string>

#include "animation/Animator.hpp"
#include "app/ui/booktypes/BookTypeLists.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/RenderTexture.hpp"
#include "tasks/FrameTask.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"
#include "video/VideoPlayer.hpp"

namespace Orlind::App {

// A type character played by the animator beside it: `loopCount` loops on every enable while the boolean
// parameter is true; a tap plays them again once they have ended. The animator's state raises the loop event
// "OnHasEnded" at the end of each loop.
class TypeCharacterAnimationController : public host::Component {
public:
    static constexpr const char* LoopEndedEvent = "OnHasEnded";

    host::Ref<host::Button> animationButton;
    std::string animationName;
    host::Ref<host::Animator> characterAnimator;
    std::string parameterName = "IsPlaying";
    // Taken literally: the loops stop when `currentLoop` reaches it exactly, so 0 or less never stops them.
    int loopCount = 1;
    int currentLoop = 0;

    void ClickedToStartNew();
    void OnHasEnded();

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    host::EventToken clickToken_, loopToken_;
};

// A type character shown as a video: the poster frame shows in the raw image's render texture until the clip
// plays; enabling plays it once it is prepared, a tap plays it again with the Language1 sound. The texture is
// made again whenever its contents are lost.
class TypeCharactersVideoController : public host::Component {
public:
    // The packaged asset of the animation settings.
    std::string animationSettingLookup = "TypeCharacters";
    std::string animationName;
    host::Ref<host::RawImage> thisRawImage;
    host::Ref<host::VideoPlayer> thisVideoPlayer;
    host::RenderTexture targetTexture;
    std::optional<AnimationSetting> currentSettings;
    // The pending play task; empty when idle.
    host::FrameTaskId currentPlayAsSoonAsPossibleTask;

    // std::invalid_argument for an empty name; std::out_of_range for a name the list does not have.
    void SetupFromAnimationSettings(const std::string& animationSettingsName);
    void ClickTypeCharacter() { PlayAsSoonAsPossibleIfNotPlaying(true); }
    void PlayAsSoonAsPossibleIfNotPlaying(bool playUISound);
    void SetLookup(std::shared_ptr<const AnimationSettingList> list) { lookup_ = std::move(list); }

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MakeTargetTexture();
    void StartPlayTask(bool playUISound);
    host::FrameTask PlayWhenPrepared(bool playUISound, uint64_t run);
    std::shared_ptr<const AnimationSettingList> lookup_;
    uint64_t playRun_ = 0;
    uint64_t finishedRun_ = 0;
};

} // namespace Orlind::App
