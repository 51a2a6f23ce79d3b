#pragma once
#include <optional>
#include <string>

#include "app/flows/endpage/RatingSettingsAsset.hpp"
#include "time/DateTime.hpp"

namespace Orlind::App {

// The rating request's policy. Its state lives in the preferences store; the settings asset is read on
// first use in a runtime and kept.
class RatingController {
public:
    static constexpr const char* StoreLinkOpenedKey = "RatingController.StoreLinkHasBeenOpenedFromRatingRequestPopup";
    static constexpr const char* NeverAskAgainKey = "RatingController.UserHasAskedNotToShowRatePopupAgain";
    static constexpr const char* TitlesReadKey = "RatingController.AmountOfTitlesReadSinceLastRatingRequest";
    static constexpr const char* LastPopUpDisplayTimeKey = "RatingController.LastPopUpDisplayTime";
    static constexpr const char* NoTime = "invalid";

    static const RatingSettingsAsset& Settings();

    static bool StoreLinkHasBeenOpenedFromRatingRequestPopup();
    static void SetStoreLinkHasBeenOpenedFromRatingRequestPopup(bool value);
    static bool UserHasAskedNotToShowRatePopupAgain();
    static void SetUserHasAskedNotToShowRatePopupAgain(bool value);
    static int AmountOfTitlesReadSinceLastRatingRequest();
    static void SetAmountOfTitlesReadSinceLastRatingRequest(int value);
    // The local time of the last request; none when none was shown or the stored text is not a time.
    static std::optional<host::DateTime> LastPopUpDisplayTime();
    // None clears it.
    static void SetLastPopUpDisplayTime(std::optional<host::DateTime> localTime);

    static bool NowIsAGoodTimeToShowRatingRequestPopup();
    // Opens the rating request when the policy allows it; true when it opened.
    static bool ShowRequestRatingPopupIfAppropriate();
    static void RegisterTitleRead();
    static void RegisterRatingOverlayShown();
    static void OpenStorePageForRating();
    static void OpenDeveloperFeedbackLink();

    // Makes this policy the one the rating request's buttons reach.
    static void InstallForOverlay();

    // The stored form of a local time: the decimal text of a signed 64-bit number whose low 62 bits are the
    // moment in UTC ticks and whose highest bit marks a local time.
    static std::string EncodeTime(host::DateTime localTime, int64_t localOffsetSeconds);
    // Reads that form (and the UTC and unmarked forms); none for text that is not a number, or ticks
    // outside the range of dates.
    static std::optional<host::DateTime> DecodeTime(const std::string& text, int64_t localOffsetSeconds);
};

} // namespace Orlind::App
