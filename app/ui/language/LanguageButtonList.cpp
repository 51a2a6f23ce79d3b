/*
 * Works out which languages to offer and makes the container's children match that list, reusing
 * flag buttons before creating new ones. Enabling the list starts RevealLanguageButtons, which
 * asks Languages for the names and gives each button a callback. When a button has applied its
 * language, that callback leads to ChangeLanguage, which notifies subscribers and rebuilds the
 * row. The event lives in LanguageWidgetsState, shared by the lists of one runtime.
 */
#include "app/ui/language/LanguageButtonList.hpp"

#include <algorithm>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/ui/DeviceTemplates.hpp"
#include "app/ui/language/LanguageButton.hpp"
#include "app/ui/language/LanguageWidgetsState.hpp"
#include "app/ui/language/LocalizationUtility.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(LanguageButtonList, "Orlind.App.LanguageButtonList");

LanguageWidgetsState* LanguageWidgetsState::Get() {
    return host::RuntimeLocal<LanguageWidgetsState>::Get();
}

void LanguageWidgetsState::Install(host::Runtime& runtime, const std::shared_ptr<LanguageWidgetsState>& state) {
    // The hook does no work: its closure holds the shared pointer, which keeps the state alive for
    // as long as the runtime keeps the hook.
    state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
}

host::Event<>* LanguageButtonList::OnLanguageChanged() {
    auto* state = LanguageWidgetsState::Get();
    return state ? &state->listLanguageChanged : nullptr;
}

void LanguageButtonList::Fields(host::FieldVisitor& v) {
    v.Field("applyGeneralAppLanguage", applyGeneralAppLanguage);
    v.Field("includeCurrentLanguage", includeCurrentLanguage);
    v.Field("languageButtonContainer", languageButtonContainer);
    v.Field("languageButtonPrefab", languageButtonPrefab);
}

// Filters narrow the enabled languages one after another. With english, german and french enabled,
// a title in english and german, a whitelist of all three and english current, title mode returns
// just german, or english and german with includeCurrentLanguage.
std::vector<std::string> LanguageButtonList::Languages() const {
    std::vector<std::string> candidates = host::Localization::EnabledLanguages();
    if (!applyGeneralAppLanguage) {
        std::vector<std::string> titleLanguages;
        // Without a selected title or its translations titleLanguages stays empty, so title mode
        // then offers nothing.
        if (auto title = Session::SelectedTitle(); title && title->Translations)
            for (const auto& [code, translation] : *title->Translations)
                titleLanguages.push_back(host::Localization::GetLanguageFromCode(code));
        std::erase_if(candidates, [&](const std::string& name) {
            return std::find(titleLanguages.begin(), titleLanguages.end(), name) == titleLanguages.end();
        });
    }
    // An empty whitelist, as when there is no remote configuration, rejects every candidate.
    const std::vector<std::string> whitelist = LocalizationUtility::GetWhitelistedTranslations();
    const std::string current = host::Localization::CurrentLanguage();
    std::vector<std::string> result;
    for (const auto& name : candidates) {
        // The whitelist can hold empty names for unknown codes, so an empty candidate has to be
        // dropped before the search.
        if (name.empty() || std::find(whitelist.begin(), whitelist.end(), name) == whitelist.end())
            continue;
        if (!includeCurrentLanguage && name == current)
            continue;
        if (std::find(result.begin(), result.end(), name) == result.end())
            result.push_back(name);
    }
    return result;
}

void LanguageButtonList::RevealLanguageButtons() {
    host::RectTransform* container = languageButtonContainer.Get();
    if (!container) {
        host::Log::Error("The language list on '" + GetObject().Name() + "' has no button container.");
        return;
    }
    const std::vector<std::string> list = Languages();
    // Children already on their way out do not count.
    std::vector<host::Ref<host::SceneObject>> children;
    for (host::SceneObject* child : container->GetObject().Children())
        if (host::Ref<host::SceneObject> live(child); live)
            children.push_back(live);
    const size_t childCount = children.size();
    host::Ref<LanguageButtonList> self(this);
    // Covers the longer of the two lists from the back. With 5 children and 3 languages, positions
    // 4 and 3 are destroyed and 2 to 0 are relabelled. The decrement sits in the condition because
    // an unsigned position cannot go below zero.
    for (size_t position = std::max(list.size(), childCount); position-- > 0;) {
        if (position >= list.size()) {
            if (auto* child = children[position].Get())
                host::Destroy(child);
            continue;
        }
        LanguageButton* button = nullptr;
        if (position < childCount) {
            if (auto* child = children[position].Get())
                button = child->GetComponent<LanguageButton>();
        } else if (auto* made = InstantiateDeviceTemplate(languageButtonPrefab, container->GetObject())) {
            button = made->GetComponent<LanguageButton>();
        }
        // Reached when the template could not be made, or when the child has no LanguageButton;
        // the remaining positions are still filled.
        if (!button) {
            host::Log::Error("The language list on '" + GetObject().Name() + "' has no flag button for '" +
                             list[position] + "'.");
            continue;
        }
        button->SetLanguage(list[position]);
        // The button can outlive this list, so the callback holds a reference and checks it
        // instead of using a plain pointer.
        button->SetCallback([self] {
            if (self)
                self->ChangeLanguage();
        });
    }
}

// Subscribers run before the rebuild, so they still find the old row, while the localisation
// service already reports the new language.
void LanguageButtonList::ChangeLanguage() {
    if (auto* changed = OnLanguageChanged(); changed && changed->HasSubscribers())
        changed->Raise();
    RevealLanguageButtons();
}

} // namespace Orlind::App
