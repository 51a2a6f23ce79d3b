#pragma once
#include <string>
#include <vector>

#include "registry/FieldVisitor.hpp"

namespace Orlind::App {

// When the rating request may come: the packaged settings asset "RatingSettings".
struct RatingSettingsAsset {
    static constexpr const char* ResourceName = "RatingSettings";

    int MinHoursBetweenRatingRequest = 48;
    int TitlesToReadBetweenRequest = 2;
    // When not empty, only these titles can lead to a request.
    std::vector<std::string> SelectedTitles;
    // The makers' feedback page.
    std::string FeedbackURL;

    void Fields(host::FieldVisitor& v) {
        v.Field("MinHoursBetweenRatingRequest", MinHoursBetweenRatingRequest);
        v.Field("TitlesToReadBetweenRequest", TitlesToReadBetweenRequest);
        v.Field("SelectedTitles", SelectedTitles);
        v.Field("FeedbackURL", FeedbackURL);
    }
};

} // namespace Orlind::App
