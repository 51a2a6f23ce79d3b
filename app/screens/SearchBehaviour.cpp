/*
 * Turns typed words and title records into comparable UTF-16 text and ranks or tests titles with
 * it. Prepare builds one Query per call; TitleScoreOf uses its joined string, PeopleAndTagScoreOf
 * its single words, and RelevanceOf adds the two. GetTitleMatches sorts by that sum, while the
 * bool matches reuse the same helpers to answer yes or no. Nothing is kept between calls, but
 * results depend on the current interface language and, for countries, on the loaded localization
 * sources.
 */
#include "app/screens/SearchBehaviour.hpp"

#include <algorithm>
#include <exception>

#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "text/Unicode.hpp"

namespace Orlind::App::Screens {

namespace {

namespace unicode = host::unicode;

std::u16string Normalise(std::string_view text) {
    return unicode::Trim(unicode::ToLowerInvariant(unicode::Utf8ToUtf16(text)));
}

// Near equality of two normalised texts.
bool NearlyEqual(std::u16string_view word, std::u16string_view candidate, int threshold) {
    // Without this test an empty candidate would be only 2 edits away from "ab" and match at
    // threshold 3.
    if (candidate.empty())
        return false;
    // A negative threshold counts as 0; cast directly to size_t it would become a huge limit that
    // lets everything through.
    const size_t limit = static_cast<size_t>(std::max(threshold, 0));
    // The sizes are unsigned, so the smaller is taken from the larger to avoid wrapping round.
    const size_t difference =
        word.size() > candidate.size() ? word.size() - candidate.size() : candidate.size() - word.size();
    // An edit distance is never smaller than the length difference, so the cheap test comes first
    // and spares the distance calculation: "bear" against "the bears" differs by 5 units and stops
    // there at threshold 3.
    return difference <= limit && unicode::EditDistance(word, candidate) <= limit;
}

bool ContainsOrNearlyEqual(std::u16string_view searchText, std::u16string_view candidate, int threshold) {
    // An empty search text is found in every candidate, even an empty one, so callers that want no
    // match for blank input must test for it beforehand.
    return candidate.find(searchText) != std::u16string_view::npos || NearlyEqual(searchText, candidate, threshold);
}

// The words as typed, normalised once for the whole search, and the search string (the words joined with
// single blanks, normalised).
struct Query {
    std::vector<std::u16string> words;
    std::u16string searchString;
};

// The words "Big" and "Bear" give the entries "big" and "bear" and the search string "big bear".
// Both forms are needed: titles are compared with the whole phrase, people and tags with one word
// at a time.
Query Prepare(const std::vector<std::string>& words) {
    Query q;
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        q.words.push_back(Normalise(words[i]));
        if (i > 0)
            joined += ' ';
        joined += words[i];
    }
    q.searchString = Normalise(joined);
    return q;
}

// Empty words, or a single blank word, search nothing.
bool SearchesSomething(const std::vector<std::string>& words) {
    return !words.empty() && !(words.size() == 1 && unicode::IsBlank(words[0]));
}

bool AnyNearlyEqual(std::u16string_view word, const std::vector<std::u16string>& candidates, int threshold) {
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const std::u16string& c) { return NearlyEqual(word, c, threshold); });
}

std::vector<std::u16string> NormaliseAll(const std::vector<std::string>& texts) {
    std::vector<std::u16string> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(Normalise(t));
    return out;
}

// The returned pointer points into the title's own translations, so it must not outlive the title
// or a change to that map. Null means there is no translation for the current language.
const Backend::TranslationData* CurrentTranslation(const Backend::TitleData& title) {
    if (!title.Translations)
        return nullptr;
    auto it = title.Translations->find(host::Localization::CurrentLanguageCode());
    return it == title.Translations->end() ? nullptr : &it->second;
}

int32_t TitleScoreOf(const Backend::TitleData& title, const Query& q, int threshold) {
    const auto* translation = CurrentTranslation(title);
    if (!translation || translation->Title.empty())
        return 0;
    const std::u16string candidate = Normalise(translation->Title);
    // The tests run from strongest to weakest and the first hit decides, because an exact title
    // would also pass the later ones. Against the title "the bear", the search "the bear" earns
    // 100 and "bear" 80; "baer" against "bear" is 2 edits away and earns 60.
    if (candidate == q.searchString)
        return SearchBehaviour::EXACT_TITLE_MATCH_SCORE;
    if (candidate.find(q.searchString) != std::u16string::npos)
        return SearchBehaviour::TITLE_CONTAINS_SCORE;
    if (NearlyEqual(q.searchString, candidate, threshold))
        return SearchBehaviour::FUZZY_TITLE_MATCH_SCORE;
    return 0;
}

// Authors, illustrators and tags are compared whole with each single word, never by containment.
int32_t PeopleAndTagScoreOf(const Backend::TitleData& title, const Query& q, int threshold) {
    const auto authors = NormaliseAll(title.Authors);
    const auto illustrators = NormaliseAll(title.Illustrators);
    const auto tags = NormaliseAll(title.Tags);
    int32_t score = 0;
    // Points add up over words and categories, but several hits within one category count once per
    // word. A word close to both an author and an illustrator brings 40 + 30 = 70. The author
    // "anna berg" gets nothing from "anna" at threshold 3, as the lengths differ by 5.
    for (const auto& word : q.words) {
        if (AnyNearlyEqual(word, authors, threshold))
            score += SearchBehaviour::AUTHOR_MATCH_SCORE;
        if (AnyNearlyEqual(word, illustrators, threshold))
            score += SearchBehaviour::ILLUSTRATOR_MATCH_SCORE;
        if (AnyNearlyEqual(word, tags, threshold))
            score += SearchBehaviour::TAG_MATCH_SCORE;
    }
    return score;
}

int32_t RelevanceOf(const Backend::TitleData& title, const Query& q, int threshold) {
    // The sum lets people and tags outweigh the title: a contained title plus one author match
    // gives 80 + 40 = 120, ahead of an exact title alone with 100.
    return TitleScoreOf(title, q, threshold) + PeopleAndTagScoreOf(title, q, threshold);
}

// The secondary order's key: the title of the first translation, empty without one.
const std::string& OrderTitle(const Backend::TitleData& title) {
    // Static, so that the reference returned for a title without translations stays valid after
    // the call.
    static const std::string none;
    if (!title.Translations || title.Translations->empty())
        return none;
    // This is the map's first entry whatever the interface language, so tied titles may be ordered
    // by a title other than the one displayed.
    return title.Translations->begin()->second.Title;
}

} // namespace

std::vector<SearchBehaviour::TitlePtr> SearchBehaviour::GetTitleMatches(const std::vector<TitlePtr>& titles,
                                                                        const std::vector<std::string>& words) {
    try {
        if (titles.empty() || !SearchesSomething(words))
            return {};
        const Query q = Prepare(words);
        std::vector<TitleScore> scored;
        for (const auto& title : titles) {
            // Null entries are dropped here, which lets the sort below dereference each title
            // without a check.
            if (!title)
                continue;
            const int32_t score = RelevanceOf(*title, q, DEFAULT_LEVENSHTEIN_THRESHOLD);
            if (score > 0)
                scored.push_back({title, score});
        }
        // The sort must be stable, or titles equal in score and order title could change places
        // between searches.
        std::stable_sort(scored.begin(), scored.end(), [](const TitleScore& a, const TitleScore& b) {
            if (a.Score != b.Score)
                return a.Score > b.Score;
            return unicode::Compare(OrderTitle(*a.Title), OrderTitle(*b.Title)) < 0;
        });
        std::vector<TitlePtr> out;
        out.reserve(scored.size());
        for (auto& s : scored)
            out.push_back(std::move(s.Title));
        return out;
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Error in GetTitleMatches: ") + e.what());
        return {};
    }
}

int SearchBehaviour::LevenshteinDistance(std::string_view source, std::string_view target) {
    // The texts go in as given, without Normalise, unlike in the matching methods.
    return static_cast<int>(unicode::EditDistance(source, target));
}

int32_t SearchBehaviour::CalculateRelevanceScore(const Backend::TitleData& title, const std::vector<std::string>& words,
                                                 int threshold) {
    // There is no null, blank or exception handling here: the caller supplies a real title and
    // meaningful words, and exceptions reach it.
    return RelevanceOf(title, Prepare(words), threshold);
}

bool SearchBehaviour::ShouldUseFuzzyMatch(std::string_view word, std::string_view candidate, int threshold) {
    return NearlyEqual(Normalise(word), Normalise(candidate), threshold);
}

bool SearchBehaviour::HasExactOrFuzzyMatch(std::string_view searchText, std::string_view candidate, int threshold) {
    return ContainsOrNearlyEqual(Normalise(searchText), Normalise(candidate), threshold);
}

bool SearchBehaviour::GetTitleDataMatch(const TitlePtr& title, const std::vector<std::string>& words, int threshold) {
    try {
        if (!title || !SearchesSomething(words))
            return false;
        // Each category adds a positive amount, so a sum above zero means that at least one word
        // matched.
        return PeopleAndTagScoreOf(*title, Prepare(words), threshold) > 0;
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Error in GetTitleDataMatch: ") + e.what());
        return false;
    }
}

bool SearchBehaviour::GetLocalizedTitleMatch(const TitlePtr& title, const std::vector<std::string>& words,
                                             int threshold) {
    try {
        if (!title || !SearchesSomething(words))
            return false;
        const auto* translation = CurrentTranslation(*title);
        if (!translation)
            return false;
        return ContainsOrNearlyEqual(Prepare(words).searchString, Normalise(translation->Title), threshold);
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Error in GetLocalizedTitleMatch: ") + e.what());
        return false;
    }
}

bool SearchBehaviour::GetLocalizedCountryMatch(std::string_view searchParameter, const TitlePtr& title) {
    try {
        if (!title || unicode::IsBlank(searchParameter) || !title->OriginCountryIds || title->OriginCountryIds->empty())
            return false;
        // Only the first localization source is consulted; if it is null, the answer is false even
        // when others exist.
        const auto sources = host::Localization::Sources();
        if (sources.empty() || !sources.front())
            return false;
        const std::u16string word = Normalise(searchParameter);
        for (const auto& id : *title->OriginCountryIds) {
            // The inner try confines a failure to one country, so the remaining ids are still
            // checked.
            try {
                const auto* translations = sources.front()->Find("app/country-flag-" + id + "-text");
                if (!translations)
                    continue;
                // Each language is tried, so a country name typed in a language other than the
                // interface's also matches.
                for (const auto& [language, text] : *translations) {
                    if (text.empty())
                        continue;
                    if (ContainsOrNearlyEqual(word, Normalise(text), COUNTRY_LEVENSHTEIN_THRESHOLD))
                        return true;
                }
            } catch (const std::exception& e) {
                host::Log::Error("Error checking country match for " + id + ": " + e.what());
            }
        }
        return false;
    } catch (const std::exception& e) {
        host::Log::Error(std::string("Error in GetLocalizedCountryMatch: ") + e.what());
        return false;
    }
}

} // namespace Orlind::App::Screens
