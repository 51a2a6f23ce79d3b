/*
 * Picks titles to suggest after the one being read. The session overload collects the selected
 * title, catalogue, intro title and language, then hands them to the overload that filters,
 * scores, shuffles, sorts and trims. Keeping the session out of the second overload lets it run on
 * any list of titles.
 */
#include "app/flows/endpage/TitleSuggestionUtility.hpp"

#include <algorithm>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "localization/Localization.hpp"
#include "time/Random.hpp"

namespace Orlind::App {
namespace {

// Sums a share for each entry of `ours` also found in `theirs`, shrinking as the two positions add
// up. With contribution 0.6 and falloff 0.1, a match at index 1 here and 2 there gives 0.6 / (1 +
// 0.1 * 3), about 0.46; two first places give the full 0.6.
float Shared(const std::vector<std::string>& ours, const std::vector<std::string>& theirs, float contribution,
             float falloff) {
    float score = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        auto at = std::find(theirs.begin(), theirs.end(), ours[i]);
        if (at != theirs.end())
            score += contribution / (1 + falloff * static_cast<float>(i + static_cast<size_t>(at - theirs.begin())));
    }
    return score;
}

} // namespace

int TitleSuggestionUtility::RandomIndex(int from, int to) {
    return host::Random::Range(from, to);
}

float TitleSuggestionUtility::Score(const Backend::TitleData& reading, const Backend::TitleData& candidate) {
    float score = Shared(reading.Authors, candidate.Authors, AuthorScoreContribution, AuthorPositionScoreFalloff);
    score += Shared(reading.Tags, candidate.Tags, TagScoreContribution, TagPositionScoreFalloff);
    if (reading.TitleType == candidate.TitleType)
        score += TitleTypeScoreContribution;
    return score;
}

std::vector<TitleSuggestionUtility::Scored>
TitleSuggestionUtility::FindSuggestedBooks(const Backend::TitleData& reading, const std::vector<Title>& titles,
                                           const std::string& introTitleId, const std::string& languageCode,
                                           int count) {
    std::vector<Scored> scored;
    if (count < 1)
        return scored;
    for (const auto& candidate : titles) {
        if (!candidate || candidate->Id == reading.Id || candidate->Id == introTitleId)
            continue;
        if (!candidate->Translations || !candidate->Translations->contains(languageCode))
            continue;
        scored.emplace_back(Score(reading, *candidate), candidate);
    }
    // The shuffle must come before the sort: a stable sort leaves equal scores in the order it
    // finds them, so ties stay random. Sorting first would lose the ranking.
    Shuffle(scored);
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.first > b.first; });
    if (scored.size() > static_cast<size_t>(count))
        scored.resize(static_cast<size_t>(count));
    return scored;
}

std::vector<TitleSuggestionUtility::Scored> TitleSuggestionUtility::FindSuggestedBooks(int count) {
    auto reading = Session::SelectedTitle();
    if (!reading)
        return {};
    auto config = Session::RemoteConfig();
    std::vector<Title> titles;
    if (auto list = Session::TitleMetaData())
        titles.assign(list->begin(), list->end());
    return FindSuggestedBooks(*reading, titles, config ? config->IntroTitleId : std::string(),
                              host::Localization::CurrentLanguageCode(), count);
}

} // namespace Orlind::App
