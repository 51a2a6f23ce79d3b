#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"

namespace Orlind::App {

// Titles to suggest after one was read: by shared authors and tags (earlier places weigh more) and the
// same book type.
class TitleSuggestionUtility {
public:
    static constexpr float AuthorScoreContribution = 0.6f;
    static constexpr float AuthorPositionScoreFalloff = 0.1f;
    static constexpr float TagScoreContribution = 0.4f;
    static constexpr float TagPositionScoreFalloff = 0.1f;
    static constexpr float TitleTypeScoreContribution = 0.3f;

    using Title = std::shared_ptr<const Backend::TitleData>;
    using Scored = std::pair<float, Title>;

    // From the session's catalogue, for its selected title and the current language; none without a
    // selected title, and none for a count below 1.
    static std::vector<Scored> FindSuggestedBooks(int count);
    // The same over given titles: every candidate other than `reading` and `introTitleId` with a
    // translation for `languageCode`, best first; equal scores in random order.
    static std::vector<Scored> FindSuggestedBooks(const Backend::TitleData& reading, const std::vector<Title>& titles,
                                                  const std::string& introTitleId, const std::string& languageCode,
                                                  int count);
    // How well `candidate` follows `reading`. Two titles without a book type count as the same type.
    static float Score(const Backend::TitleData& reading, const Backend::TitleData& candidate);
    // In-place random order from the host's random source.
    template <class T> static void Shuffle(std::vector<T>& list);

private:
    static int RandomIndex(int from, int to);
};

template <class T> void TitleSuggestionUtility::Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    if (n < 2)
        return;
    for (int i = 1; i < n; ++i)
        std::swap(list[RandomIndex(i - 1, n)], list[i - 1]);
}

} // namespace Orlind::App
