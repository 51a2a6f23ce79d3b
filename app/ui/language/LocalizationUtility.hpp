#pragma once
#include <string>
#include <vector>

#include "engine/metadata/BookMetadata.hpp"

namespace Orlind::App {

// The language whitelist of the remote configuration and the choice of a title's book-metadata
// translation. Languages are language names of the localisation service ("english").
class LocalizationUtility {
public:
    using Translation = Wendle::Engine::BookMetadata::Translation;
    static constexpr const char* DefaultLanguage = "english";

    // The localisation service's current language name.
    static std::string GetLocalizationKey();
    // The remote configuration's EnabledLanguages codes, in their order, as language names through the
    // service's exact lookup; a code it does not know gives an empty name, which matches no language.
    static std::vector<std::string> GetWhitelistedTranslations();

    // A translation's `language` names its language either by name or by code: both are read, a code through
    // the service's lookup, so that metadata written either way is chosen the same.
    static bool IsLanguage(const std::string& translationLanguage, const std::string& languageName);
    static bool IsTitleTranslatedToCurrentLanguage(const std::vector<Translation>& translations);
    // The current language's entry, else the first English one, else the first; an empty translation for none.
    static Translation GetTranslationForCurrentLanguage(const Wendle::Engine::BookMetadata& bookMetadata);
    static Translation GetTranslationForCurrentLanguage(const std::vector<Translation>& translations);
    static Translation GetActiveTranslation(const Wendle::Engine::BookMetadata& metadata) {
        return GetTranslationForCurrentLanguage(metadata);
    }
    // The place of the chosen translation (the first entry equal to it field by field); -1 for none.
    static int GetTranslationIndex(const std::vector<Translation>& translations);
};

} // namespace Orlind::App
