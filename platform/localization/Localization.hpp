#pragma once
#include <string>
#include <string_view>

namespace host {

// The device's current language: its code ("en", "de", "pt-BR") and its name. Reset() restores English.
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

    static void Reset();
};

} // namespace host
