#pragma once
#include <string>
#include <vector>

#include "audio/AudioClip.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "store/RuntimeValue.hpp"

namespace host {
class AudioSource;
}

namespace Orlind::App::Screens {

// Plays interface sounds on the audio source next to it: any code requests one by category, and every
// enabled player plays that category's clip once, over whatever its source plays.
class UISoundPlayer : public host::Component {
public:
    // The number is the index into `clips`.
    enum class Category {
        DownloadBook,
        DownloadFinished,
        FavoriteOff,
        FavoriteOn,
        GoBackToLibrary,
        Language1,
        Language2,
        Language3,
        Language4,
        Language5,
        Language6,
        Language7,
        OpenBook,
        SelectAnimated,
        SelectBook,
        SelectFavorites,
        SelectInteractive,
        Settings,
        StartBook,
        UnselectCategory,
    };

    static inline host::RuntimeEvent<Category> UISoundRequested;

    // One clip asset per category, in category order.
    std::vector<host::AssetRef> clips;

    // Requests a sound; without an enabled player it logs a warning and plays nothing.
    static void Play(Category category);
    // The language sound for a language name: by its place among the enabled languages, Language1 for the
    // first, for one not in the list and for every place past the seventh.
    static Category GetCategoryFromLanguage(const std::string& language);

    // The loaded clips (code may set them instead of the scene's assets).
    const std::vector<host::AudioClipPtr>& Clips() const { return loaded_; }
    void SetClips(std::vector<host::AudioClipPtr> loaded) { loaded_ = std::move(loaded); }

    void Fields(host::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Handle(Category category);

    host::Ref<host::AudioSource> audioSource_;
    std::vector<host::AudioClipPtr> loaded_;
    host::EventToken token_;
};

} // namespace Orlind::App::Screens

HOST_ENUM_NAMES(Orlind::App::Screens::UISoundPlayer::Category,
                {Orlind::App::Screens::UISoundPlayer::Category::DownloadBook, "DownloadBook"},
                {Orlind::App::Screens::UISoundPlayer::Category::DownloadFinished, "DownloadFinished"},
                {Orlind::App::Screens::UISoundPlayer::Category::FavoriteOff, "FavoriteOff"},
                {Orlind::App::Screens::UISoundPlayer::Category::FavoriteOn, "FavoriteOn"},
                {Orlind::App::Screens::UISoundPlayer::Category::GoBackToLibrary, "GoBackToLibrary"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language1, "Language1"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language2, "Language2"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language3, "Language3"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language4, "Language4"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language5, "Language5"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language6, "Language6"},
                {Orlind::App::Screens::UISoundPlayer::Category::Language7, "Language7"},
                {Orlind::App::Screens::UISoundPlayer::Category::OpenBook, "OpenBook"},
                {Orlind::App::Screens::UISoundPlayer::Category::SelectAnimated, "SelectAnimated"},
                {Orlind::App::Screens::UISoundPlayer::Category::SelectBook, "SelectBook"},
                {Orlind::App::Screens::UISoundPlayer::Category::SelectFavorites, "SelectFavorites"},
                {Orlind::App::Screens::UISoundPlayer::Category::SelectInteractive, "SelectInteractive"},
                {Orlind::App::Screens::UISoundPlayer::Category::Settings, "Settings"},
                {Orlind::App::Screens::UISoundPlayer::Category::StartBook, "StartBook"},
                {Orlind::App::Screens::UISoundPlayer::Category::UnselectCategory, "UnselectCategory"});
