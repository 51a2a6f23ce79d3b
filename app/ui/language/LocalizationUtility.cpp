/*
 * Turns the remote configuration's codes into language names and picks the translation of a title
 * that suits the current language. The choosing methods share IsLanguage as their test, so entries
 * written by name and by code are treated alike. Nothing is cached: each call reads the service or
 * configuration again.
 */
#include "app/ui/language/LocalizationUtility.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "localization/Localization.hpp"

namespace Orlind::App {

std::string LocalizationUtility::GetLocalizationKey() {
    return host::Localization::CurrentLanguage();
}

std::vector<std::string> LocalizationUtility::GetWhitelistedTranslations() {
    std::vector<std::string> names;
    auto config = Session::RemoteConfig();
    // No configuration gives an empty list, which callers cannot tell from an empty whitelist.
    if (!config)
        return names;
    for (const auto& code : config->EnabledLanguages)
        names.push_back(host::Localization::GetLanguageFromCode(code));
    return names;
}

bool LocalizationUtility::IsLanguage(const std::string& translationLanguage, const std::string& languageName) {
    // An unknown code is looked up as an empty name, so without this check it would match an empty
    // languageName.
    if (translationLanguage.empty() || languageName.empty())
        return false;
    return translationLanguage == languageName ||
           host::Localization::GetLanguageFromCode(translationLanguage) == languageName;
}

bool LocalizationUtility::IsTitleTranslatedToCurrentLanguage(const std::vector<Translation>& translations) {
    const std::string current = GetLocalizationKey();
    for (const auto& t : translations)
        if (IsLanguage(t.language, current))
            return true;
    return false;
}

LocalizationUtility::Translation
LocalizationUtility::GetTranslationForCurrentLanguage(const Wendle::Engine::BookMetadata& bookMetadata) {
    return GetTranslationForCurrentLanguage(bookMetadata.translations);
}

// The passes must stay separate. For english followed by german with german current, the first
// pass returns the second entry; a single pass testing both conditions would stop at english.
LocalizationUtility::Translation
LocalizationUtility::GetTranslationForCurrentLanguage(const std::vector<Translation>& translations) {
    const std::string current = GetLocalizationKey();
    for (const auto& t : translations)
        if (IsLanguage(t.language, current))
            return t;
    for (const auto& t : translations)
        if (IsLanguage(t.language, DefaultLanguage))
            return t;
    return translations.empty() ? Translation{} : translations.front();
}

int LocalizationUtility::GetTranslationIndex(const std::vector<Translation>& translations) {
    if (translations.empty())
        return -1;
    // The choice comes back as a copy, so its index has to be found by comparing entries.
    const Translation chosen = GetTranslationForCurrentLanguage(translations);
    for (size_t i = 0; i < translations.size(); ++i)
        if (translations[i] == chosen)
            return static_cast<int>(i);
    return -1;
}

} // namespace Orlind::App
