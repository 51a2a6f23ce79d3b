#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "event/Event.hpp"
#include "tasks/AsyncOperation.hpp"

namespace host {

// One interface language of the service: a lower-case name ("english"), its code ("en") and whether the
// app offers it.
struct Language {
    std::string name;
    std::string code;
    bool enabled = true;
};

// A source of terms: each term with a translation per language of the source, read from a term file:
//   {"languages": [{"name": "english", "code": "en", "enabled": true}, ...],
//    "terms": {"app/download": {"english": "Download", "german": "Herunterladen"}, ...}}
struct TermSource {
    // Translations by language name; a language without an entry has no translation.
    using Translations = std::vector<std::pair<std::string, std::string>>;

    std::string name;
    std::vector<Language> languages;
    // In the file's order.
    std::vector<std::pair<std::string, Translations>> terms;

    // The translations of a term; null when the source does not hold it.
    const Translations* Find(std::string_view term) const;
    // Adds a term, or replaces the translations of one it holds.
    void Add(std::string term, Translations translations);

private:
    std::map<std::string, size_t, std::less<>> index;
};

// The localisation service: the interface languages in the service's order (those of its sources, in the
// order of the sources; English alone while there are none), the current language (kept in the
// preferences store), the terms of its sources (the app's own term files among its packaged resources
// first, then those of the open title), the localise event, and localised assets by term. Its state lives
// as long as the runtime; without one it reads as English with no terms and keeps nothing.
class Localization {
public:
    // The preferences key of the chosen language's code.
    static constexpr const char* CurrentLanguageKey = "Localization.CurrentLanguageCode";

    static const std::string& CurrentLanguageCode();
    // The current language's lower-case name ("english"); the code itself for a language without a name.
    static std::string CurrentLanguage();
    // False (and nothing changes) when `code` is not a language code. A change is stored and raises the
    // localise event, in the same call.
    static bool SetCurrentLanguageCode(std::string_view code);
    // By name, among the service's languages; false (and nothing changes) for a language it does not have.
    static bool SetCurrentLanguage(std::string_view name);

    // Two or three lower-case letters, optionally followed by '-' and a region of two upper-case letters
    // or three digits.
    static bool IsValidLanguageCode(std::string_view code);
    // The lower-case English name of a language code's language; empty when it is not known.
    static std::string LanguageName(std::string_view code);
    // Written right to left ("ar", "he", "fa", "ur", with any region).
    static bool IsRightToLeft(std::string_view code);

    // The service's languages, in its order.
    static std::vector<Language> Languages();
    // The names of the enabled languages, in the service's order ("english" alone by default).
    static std::vector<std::string> EnabledLanguages();
    // Replaces the service's languages by these names (codes from the names), all enabled.
    static void SetEnabledLanguages(std::vector<std::string> names);
    // The name of the service's language with exactly this code; empty when it has none.
    static std::string GetLanguageFromCode(std::string_view code);
    // Whether the name is one of the enabled languages.
    static bool HasLanguage(std::string_view name);

    // The term's translation in the current language from the first source that holds the term. A missing
    // term gives an empty text and one warning per term. With `fixForRightToLeft` a right-to-left
    // language's text is turned into display order line by line; with `ignoreNumbers` runs of digits keep
    // their own order.
    static std::string Translate(std::string_view term, bool fixForRightToLeft = true, bool ignoreNumbers = true);
    // The same without the warning: none when no source holds the term or it has no text in the language.
    static std::optional<std::string> TryTranslate(std::string_view term);
    // Display order of a right-to-left text (see Translate).
    static std::string FixRightToLeft(std::string_view text, bool ignoreNumbers);

    // Raised after the current language changed, and after the sources were refreshed.
    static Event<>& OnLocalize();

    // The sources, the app's first.
    static std::vector<std::shared_ptr<const TermSource>> Sources();
    // Reads a term file through the host's JSON reader; none (logged) when it is not one.
    static std::shared_ptr<TermSource> ParseTermFile(std::string name, std::string_view text);
    // Adds or replaces a source of the open title (after the app's own); RemoveTitleSources drops them all.
    static void AddTitleSource(std::shared_ptr<const TermSource> source);
    static void RemoveTitleSources();
    // Reads the title's term files ("*.terms.json") from every loaded asset bundle and from a title folder
    // when one is set; replaces the title's sources.
    static void LoadTitleSources(const std::string& titleFolder = {});
    // Reads the app's term files from the packaged resources again and the title's from the loaded
    // bundles, then raises the localise event; completes on the next frame.
    static std::shared_ptr<AsyncOperation> RefreshSources();

    // Back to English, the languages of the sources, no title sources and no warnings given.
    static void Reset();
};

} // namespace host
