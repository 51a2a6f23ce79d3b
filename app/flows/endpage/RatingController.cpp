/*
 * Decides when the reader may be asked for a rating and keeps the facts for that decision in the
 * preferences. RegisterTitleRead raises a count, and ShowRequestRatingPopupIfAppropriate weighs
 * that count, the time of the last request and two opt-out flags against the settings before it
 * opens the overlay. The overlay reports back through OverlayLink, and RegisterRatingOverlayShown
 * then starts a new waiting period. Times are stored as UTC ticks with a mark, so a change of time
 * zone does not shift them.
 */
#include "app/flows/endpage/RatingController.hpp"

#include <charconv>
#include <cstdint>
#include <memory>

#include "app/device/AppStorePage.hpp"
#include "app/popups/RatingControllerSeam.hpp"
#include "app/popups/RequestRatingOverlay.hpp"
#include "device/Device.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "resources/Resources.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "time/Clock.hpp"

namespace Orlind::App {
namespace {

constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t LocalMark = uint64_t{1} << 63;
constexpr uint64_t UtcMark = uint64_t{1} << 62;
constexpr int64_t TicksPerHour = host::DateTime::TicksPerSecond * 3600;

// One runtime's copy of the settings. The members start with the asset's built-in values, 48 hours
// and 2 titles, which serve when loading fails.
struct LoadedSettings {
    RatingSettingsAsset settings;
    host::EventToken keep;
    static void Install(host::Runtime& runtime, const std::shared_ptr<LoadedSettings>& state) {
        // The runtime's hooks own the state: an idle one keeps it for the runtime's life.
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
        if (!host::Resources::LoadSettings(RatingSettingsAsset::ResourceName, state->settings))
            host::Log::Warning("The rating settings could not be read; the defaults hold.");
    }
};

// What the rating request's buttons reach.
class OverlayLink : public Popups::IRatingController {
public:
    void RegisterRatingOverlayShown() override { RatingController::RegisterRatingOverlayShown(); }
    void SetStoreLinkHasBeenOpenedFromRatingRequestPopup(bool value) override {
        RatingController::SetStoreLinkHasBeenOpenedFromRatingRequestPopup(value);
    }
    void SetUserHasAskedNotToShowRatePopupAgain(bool value) override {
        RatingController::SetUserHasAskedNotToShowRatePopupAgain(value);
    }
    void OpenStorePageForRating() override { RatingController::OpenStorePageForRating(); }
    void OpenDeveloperFeedbackLink() override { RatingController::OpenDeveloperFeedbackLink(); }
};

void SetFlag(const char* key, bool value) {
    host::Prefs::SetInt(key, value ? 1 : 0);
    host::Prefs::Save();
}

} // namespace

// Falls back to the built-in values when there is no per-runtime copy. A loaded copy belongs to
// its runtime, so the reference must not be kept beyond it.
const RatingSettingsAsset& RatingController::Settings() {
    static const RatingSettingsAsset defaults;
    auto* loaded = host::RuntimeLocal<LoadedSettings>::Get();
    return loaded ? loaded->settings : defaults;
}

bool RatingController::StoreLinkHasBeenOpenedFromRatingRequestPopup() {
    // A key that was never written reads as 0, and any value other than 1 counts as false.
    return host::Prefs::GetInt(StoreLinkOpenedKey, 0) == 1;
}
void RatingController::SetStoreLinkHasBeenOpenedFromRatingRequestPopup(bool value) {
    SetFlag(StoreLinkOpenedKey, value);
}
bool RatingController::UserHasAskedNotToShowRatePopupAgain() {
    return host::Prefs::GetInt(NeverAskAgainKey, 0) == 1;
}
void RatingController::SetUserHasAskedNotToShowRatePopupAgain(bool value) {
    SetFlag(NeverAskAgainKey, value);
}
int RatingController::AmountOfTitlesReadSinceLastRatingRequest() {
    return host::Prefs::GetInt(TitlesReadKey, 0);
}
void RatingController::SetAmountOfTitlesReadSinceLastRatingRequest(int value) {
    host::Prefs::SetInt(TitlesReadKey, value);
    host::Prefs::Save();
}

std::optional<host::DateTime> RatingController::LastPopUpDisplayTime() {
    // NoTime is not a number, so a missing key and a cleared time both decode to none. The offset
    // is the one in force now, not the one at the time of storing.
    return DecodeTime(host::Prefs::GetString(LastPopUpDisplayTimeKey, NoTime), host::Clock::LocalOffsetSeconds());
}

void RatingController::SetLastPopUpDisplayTime(std::optional<host::DateTime> localTime) {
    host::Prefs::SetString(LastPopUpDisplayTimeKey,
                           localTime ? EncodeTime(*localTime, host::Clock::LocalOffsetSeconds()) : NoTime);
    host::Prefs::Save();
}

std::string RatingController::EncodeTime(host::DateTime localTime, int64_t localOffsetSeconds) {
    // Local noon at an offset of 7200 seconds is stored as 10:00 UTC; decoded later at an offset
    // of 3600 it gives 11:00, the same moment.
    int64_t utc = localTime.Ticks() - localOffsetSeconds * host::DateTime::TicksPerSecond;
    // Near the earliest date a positive offset would give negative ticks, whose upper bits would
    // collide with the marks. Half past midnight on the first day at offset 3600 is therefore
    // stored as 0.
    if (utc < 0)
        utc = 0;
    if (utc > host::DateTime::MaxTicks)
        utc = host::DateTime::MaxTicks;
    // The mark is the sign bit, so the stored number is negative: 0 ticks become
    // -9223372036854775808.
    uint64_t bits = static_cast<uint64_t>(utc) | LocalMark;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<host::DateTime> RatingController::DecodeTime(const std::string& text, int64_t localOffsetSeconds) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits 64 bits; "12x" is rejected although its start
    // can be read.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    uint64_t bits = static_cast<uint64_t>(value);
    int64_t ticks = static_cast<int64_t>(bits & TicksMask);
    if (ticks > host::DateTime::MaxTicks)
        return std::nullopt;
    bool local = (bits & LocalMark) != 0, utc = (bits & UtcMark) != 0;
    // The two marks exclude each other, so a value carrying both is not a time.
    if (local && utc)
        return std::nullopt;
    // Marked ticks are UTC and are moved to local time, which can push them out of range; unmarked
    // ticks are taken as local already.
    if (local || utc) {
        ticks += localOffsetSeconds * host::DateTime::TicksPerSecond;
        if (ticks < 0 || ticks > host::DateTime::MaxTicks)
            return std::nullopt;
    }
    return host::DateTime(ticks, host::DateTimeKind::Local);
}

bool RatingController::NowIsAGoodTimeToShowRatingRequestPopup() {
    if (UserHasAskedNotToShowRatePopupAgain() || StoreLinkHasBeenOpenedFromRatingRequestPopup())
        return false;
    if (auto last = LastPopUpDisplayTime()) {
        // Divides as doubles so that part hours count: 47.5 hours is still below 48. If the clock
        // was set back, the difference can be negative, which also holds the request off.
        double hours = static_cast<double>(host::Clock::Now().Ticks() - last->Ticks()) / TicksPerHour;
        if (hours < Settings().MinHoursBetweenRatingRequest)
            return false;
    }
    return AmountOfTitlesReadSinceLastRatingRequest() >= Settings().TitlesToReadBetweenRequest;
}

bool RatingController::ShowRequestRatingPopupIfAppropriate() {
    if (!NowIsAGoodTimeToShowRatingRequestPopup())
        return false;
    // Without an overlay the count and the time stay as they are, so the next call can try again.
    auto* overlay = Popups::RequestRatingOverlay::Instance();
    if (!overlay) {
        host::Log::Warning("The rating request is due, but no rating request overlay is loaded.");
        return false;
    }
    // The link has to be in place before the overlay opens, because its buttons act through it.
    InstallForOverlay();
    overlay->Open();
    return true;
}

void RatingController::RegisterTitleRead() {
    int read = AmountOfTitlesReadSinceLastRatingRequest();
    // Stays at the largest value, since adding one there would overflow.
    SetAmountOfTitlesReadSinceLastRatingRequest(read < INT32_MAX ? read + 1 : read);
}

void RatingController::RegisterRatingOverlayShown() {
    host::Log::Info("Popup overlay active");
    // Written without a save of its own; the setter on the next line saves the preferences after
    // both changes.
    host::Prefs::SetString(LastPopUpDisplayTimeKey, EncodeTime(host::Clock::Now(), host::Clock::LocalOffsetSeconds()));
    SetAmountOfTitlesReadSinceLastRatingRequest(0);
}

void RatingController::OpenStorePageForRating() {
    AppStorePage::Open();
}

void RatingController::OpenDeveloperFeedbackLink() {
    const std::string& address = Settings().FeedbackURL;
    if (address.empty()) {
        host::Log::Warning("No feedback address is set in the rating settings.");
        return;
    }
    host::Device::OpenURL(address);
}

void RatingController::InstallForOverlay() {
    // OverlayLink has no state and only forwards to the static methods, so replacing it at every
    // opening loses nothing.
    Popups::RatingControllerSeam::Install(std::make_shared<OverlayLink>());
}

} // namespace Orlind::App
