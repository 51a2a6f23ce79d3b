#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The device's current language: its code ("en", "de", "pt-BR") and its name. Reset() restores English,
// with English as the only enabled language.
class Localization {
public:
    static const std::string& CurrentLanguageCode();
    // The current language's name ("English"); the code itself for a language without a known name.
    static std::string CurrentLanguage();
    // False (and nothing changes) when `code` is not a language code.
    static bool SetCurrentLanguageCode(std::string_view code);

    // Two or three lower-case letters, optionally followed by '-' and a region of two upper-case letters
    // or three digits.
    static bool IsValidLanguageCode(std::string_view code);
    // The English name of a language code's language; empty when it is not known.
    static std::string LanguageName(std::string_view code);

    // The names of the languages the app offers, in their order ("English" first by default).
    static const std::vector<std::string>& EnabledLanguages();
    static void SetEnabledLanguages(std::vector<std::string> names);

    static void Reset();
};

} // namespace host
