#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"

namespace Orlind::App::Screens {

// Scores titles against the words typed on the search screen: points for the title in the current interface
// language (exact, contained or nearly equal to the joined words) and for each word that nearly equals one of
// a title's authors, illustrators or tags. Near equality is a Levenshtein distance of at most the threshold
// between texts whose lengths differ by at most the threshold. Case, trimming, lengths and order are ICU's
// (host::unicode); lengths and distances count UTF-16 units.
class SearchBehaviour {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    static constexpr int DEFAULT_LEVENSHTEIN_THRESHOLD = 3;
    static constexpr int EXACT_TITLE_MATCH_SCORE = 100;
    static constexpr int TITLE_CONTAINS_SCORE = 80;
    static constexpr int FUZZY_TITLE_MATCH_SCORE = 60;
    static constexpr int AUTHOR_MATCH_SCORE = 40;
    static constexpr int ILLUSTRATOR_MATCH_SCORE = 30;
    static constexpr int TAG_MATCH_SCORE = 20;
    // Country names are matched more strictly.
    static constexpr int COUNTRY_LEVENSHTEIN_THRESHOLD = 2;

    struct TitleScore {
        TitlePtr Title;
        int32_t Score = 0;
    };

    // The titles with points, best first; equal scores by the collation of their first translation's title,
    // equal in both in their input order. The words arrive lower-cased and split, without empty words. Empty
    // for no titles, no words or a single blank word; a failure is logged and gives an empty list.
    static std::vector<TitlePtr> GetTitleMatches(const std::vector<TitlePtr>& titles,
                                                 const std::vector<std::string>& searchParameters);

    static int LevenshteinDistance(std::string_view source, std::string_view target);

    // Some word nearly equals one of the title's authors, illustrators or tags.
    static bool GetTitleDataMatch(const TitlePtr& title, const std::vector<std::string>& searchParameters,
                                  int levenshteinThreshold = DEFAULT_LEVENSHTEIN_THRESHOLD);
    // The joined words are contained in, or nearly equal, the title in the current language.
    static bool GetLocalizedTitleMatch(const TitlePtr& title, const std::vector<std::string>& searchParameters,
                                       int levenshteinThreshold = DEFAULT_LEVENSHTEIN_THRESHOLD);
    // The word is contained in, or nearly equals, the name of one of the title's origin countries in any
    // language of the app's terms ("app/country-flag-<id>-text").
    static bool GetLocalizedCountryMatch(std::string_view searchParameter, const TitlePtr& title);

    // The points of one title.
    static int32_t CalculateRelevanceScore(const Backend::TitleData& title,
                                           const std::vector<std::string>& searchParameters,
                                           int levenshteinThreshold = DEFAULT_LEVENSHTEIN_THRESHOLD);
    // Both normalised (lower case, trimmed) nearly equal; false for a blank candidate.
    static bool ShouldUseFuzzyMatch(std::string_view word, std::string_view candidate, int threshold);
    // The candidate contains the search text, or nearly equals it.
    static bool HasExactOrFuzzyMatch(std::string_view searchText, std::string_view candidate, int threshold);
};

} // namespace Orlind::App::Screens
