/*
 * Looks up flag sprites by language name and carries out a switch of the interface language.
 * SetLanguage stores the name and paints the flag; nothing outside the button changes until a
 * click makes ApplyLanguage read the stored name. The click is subscribed to between OnEnable and
 * OnDisable. The switch is one closure, run either behind the opaque curtain or at once when no
 * curtain is found.
 */
#include "app/ui/language/LanguageButton.hpp"

#include "app/analytics/LanguageChangedEvent.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/TextureCache.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "registry/ComponentRegistry.hpp"
#include "resources/Resources.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(LanguageButton, "Orlind.App.LanguageButton");

// The result owns its own copy of the loaded sprite; "german", for instance, looks for
// "german_flag".
std::shared_ptr<const host::Sprite> LanguageFlag(const std::string& language) {
    const std::string name = language + "_flag";
    if (language.empty() || !host::Resources::HasSprite(name))
        return nullptr;
    auto sprite = host::Resources::LoadSprite(name);
    return sprite ? std::make_shared<const host::Sprite>(*sprite) : nullptr;
}

void LanguageButton::Fields(host::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("flagImage", flagImage);
    v.Field("_Language", _Language);
}

void LanguageButton::Awake() {
    if (!button)
        button = host::Ref<host::Button>(GetComponent<host::Button>());
    // A language set in the scene shows its flag from the start.
    if (!_Language.empty())
        SetLanguage(_Language);
}

bool LanguageButton::SetLanguage(const std::string& lang) {
    _Language = lang;
    auto flag = LanguageFlag(lang);
    // A null flag is passed on too, so an earlier language's flag does not stay on the image.
    if (auto* image = flagImage.Get())
        image->SetSprite(flag);
    return flag != nullptr;
}

void LanguageButton::ApplyLanguage() {
    if (!host::Localization::HasLanguage(_Language))
        return;
    // A copy, because the switch may run after the fade, when _Language may already hold another
    // name.
    const std::string language = _Language;
    Screens::UISoundPlayer::Play(Screens::UISoundPlayer::GetCategoryFromLanguage(language));
    host::Ref<LanguageButton> self(this);
    auto change = [self, language] {
        // The covers of the language that is still current go.
        if (auto titles = Session::TitleMetaData()) {
            // The code has to be read before SetCurrentLanguage below, or the covers of the new
            // language would be unloaded.
            const std::string code = host::Localization::CurrentLanguageCode();
            for (const auto& title : *titles) {
                if (!title)
                    continue;
                const auto* translation = title->ActiveTranslation(code);
                if (translation && translation->CoverAsset)
                    Caching::TextureCache::UnloadTextureByKey(translation->CoverAsset->Key);
            }
        }
        host::Localization::SetCurrentLanguage(language);
        Wendle::Engine::BookSession::selectedLanguage = language;
        // The callback runs last so that it sees the new current language. A button destroyed
        // during the fade loses only this call; the language still changes.
        if (self && self->setLanguageMethod)
            self->setLanguageMethod();
    };
    Screens::Transition* curtain = Screens::Transition::Find();
    if (curtain) {
        host::Ref<Screens::Transition> curtainRef(curtain);
        curtain->FadeToOpaque(FadeTime, [change, curtainRef] {
            change();
            // The curtain is looked up again because it may have gone while change() ran.
            if (auto* live = curtainRef.Get())
                live->FadeToTransparent(FadeTime, nullptr);
        });
    }
    Wendle::Engine::Analytics::AnalyticsEngine::RegisterEvent(
        LanguageChangedEvent(language, Session::IsDevModeEnabled()));
    if (!curtain) {
        host::Log::Warning("No fade curtain is loaded: the language changes without a fade.");
        change();
    }
}

void LanguageButton::OnEnable() {
    if (auto* b = button.Get()) {
        host::Ref<LanguageButton> self(this);
        // The token is kept for OnDisable; without that removal, enabling the button again would
        // add a second subscription.
        clickToken_ = b->onClick.Subscribe([self] {
            if (self)
                self->ApplyLanguage();
        });
    }
}

void LanguageButton::OnDisable() {
    if (auto* b = button.Get())
        b->onClick.Unsubscribe(clickToken_);
}

} // namespace Orlind::App
