/*
 * Turns a static request for an interface sound into a one-shot on an audio source. Play raises a
 * shared event, and the handler that OnEnable subscribed takes the category's number as the index
 * into the loaded clips. Awake finds the source and loads the clips, so until it has run a request
 * ends in a warning.
 */
#include "app/ui/screenframework/UISoundPlayer.hpp"

#include <algorithm>

#include "audio/AudioAssets.hpp"
#include "audio/AudioSource.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Screens {

void UISoundPlayer::Play(Category category) {
    if (!UISoundRequested.HasSubscribers()) {
        host::Log::Warning("A UI sound was requested, but there is no UI Sound Player to handle it.");
        return;
    }
    UISoundRequested.Raise(category);
}

UISoundPlayer::Category UISoundPlayer::GetCategoryFromLanguage(const std::string& language) {
    const auto& languages = host::Localization::EnabledLanguages();
    auto it = std::find(languages.begin(), languages.end(), language);
    const long index = it == languages.end() ? -1 : static_cast<long>(it - languages.begin());
    // Only places 1 to 6 move away from Language1: the third enabled language has index 2 and
    // gives Language3, index 6 gives Language7. The addition relies on the seven language values
    // standing together in the enum.
    if (index <= 0 || index > 6)
        return Category::Language1;
    return static_cast<Category>(static_cast<int>(Category::Language1) + index);
}

void UISoundPlayer::Awake() {
    audioSource_ = host::Ref<host::AudioSource>(GetComponent<host::AudioSource>());
    // Clips set through SetClips before this point win over the scene's assets.
    if (!loaded_.empty())
        return;
    for (const auto& clip : clips) {
        host::AudioClipPtr loaded;
        if (!clip.path.empty()) {
            try {
                loaded = host::AudioAssets::LoadClip(clip.path);
            } catch (const std::exception& e) {
                host::Log::Exception(e, "UISoundPlayer clip");
            }
        }
        // An empty path or a failed load still adds an empty entry. Without it every later clip
        // would move down one place and play for the wrong category.
        loaded_.push_back(std::move(loaded));
    }
}

void UISoundPlayer::OnEnable() {
    host::Ref<UISoundPlayer> self(this);
    // The handler holds a Ref instead of the bare pointer, so it can test that the player still
    // exists before calling it.
    token_ = UISoundRequested.Subscribe([self](Category category) {
        if (UISoundPlayer* player = self.Get())
            player->Handle(category);
    });
}

void UISoundPlayer::OnDisable() {
    UISoundRequested.Unsubscribe(token_);
}

void UISoundPlayer::OnDestroy() {
    UISoundRequested.Unsubscribe(token_);
}

// A category past the end of the clip list, or one without a clip, plays nothing: the request must never
// fail for its caller (a button still navigates after its sound).
void UISoundPlayer::Handle(Category category) {
    const auto index = static_cast<size_t>(category);
    if (index >= loaded_.size() || !loaded_[index]) {
        host::Log::Warning("UISoundPlayer has no clip for the sound " + host::EnumToString(category) +
                           "; nothing is played.");
        return;
    }
    if (!audioSource_) {
        host::Log::Warning("UISoundPlayer has no audio source; nothing is played.");
        return;
    }
    audioSource_->PlayOneShot(loaded_[index]);
}

void UISoundPlayer::Fields(host::FieldVisitor& v) {
    v.Field("clips", clips);
}

HOST_REGISTER_COMPONENT(UISoundPlayer, "UISoundPlayer");

} // namespace Orlind::App::Screens
