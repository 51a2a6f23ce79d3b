#include "engine/session/BookSession.hpp"

#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/TitleSettingsEvent.hpp"
#include "prefs/Prefs.hpp"

namespace Wendle::Engine {
namespace {

bool ReadSetting(const char* key) {
    return host::Prefs::GetInt(key, 1) == 1;
}

} // namespace

void BookSession::SetGlobalViewportOffset(host::Vector2 offset) {
    globalViewportOffset = offset;
    GlobalViewportOffsetChanged.Raise();
}

void BookSession::SetGlobalViewportOffsetIsEnabled(bool enabled) {
    globalViewportOffsetIsEnabled = enabled;
    GlobalViewportOffsetEnabledChanged.Raise();
}

bool BookSession::MusicEnabled() {
    return ReadSetting(MusicEnabledSettingKey);
}
bool BookSession::NarrationIsEnabled() {
    return ReadSetting(NarrationEnabledSettingKey);
}

void BookSession::SetMusicEnabled(bool enabled) {
    ChangeSetting(MusicEnabledSettingKey, enabled, true);
}

void BookSession::SetNarrationIsEnabled(bool enabled) {
    if (ChangeSetting(NarrationEnabledSettingKey, enabled, false))
        NarrationEnabledSettingChanged.Raise(enabled);
}

bool BookSession::ChangeSetting(const char* key, bool enabled, bool isMusic) {
    if (enabled == ReadSetting(key))
        return false;
    host::Prefs::SetInt(key, enabled ? 1 : 0);
    Analytics::TitleSettingsEvent event;
    event.BookId = activeBookId;
    event.PageNumber = CurrentPageIndex();
    event.ChangedSetting =
        isMusic ? Analytics::TitleSettingsEvent::Setting::Music : Analytics::TitleSettingsEvent::Setting::Narration;
    event.Value = enabled;
    Analytics::AnalyticsEngine::RegisterEvent(event);
    return true;
}

int32_t BookSession::CurrentPageIndex() {
    return pageIndexSource_ ? pageIndexSource_() : -1;
}

void BookSession::LoadBookSession(std::string_view json) {
    // Parsed completely before it replaces anything, so unreadable text keeps the previous save data.
    bookSessionSaveData = SaveDataContainerCollection::FromJson(json);
}

void BookSession::PersistBookSession() {
    bookSessionSaveData.emplace();
    WillPersistBookSession.Raise();
}

void BookSession::RequestExitBook() {
    ExitBookRequested.Raise();
}
void BookSession::RequestHideTitleStartScreen() {
    HideTitleIntroRequested.Raise();
}

void BookSession::Reset() {
    activeBookId.clear();
    isDev = false;
    publishDate = {};
    titleType.clear();
    bookSessionSaveData.reset();
    interactionIsDisabled = false;
    isZoomed = false;
    narrationIsAvailable = false;
    selectedLanguage.clear();
    swipeIsDisabled = false;
    swipeIsDisabledGlobally = false;
    swipeIsDisabledOnPage = false;
    zoomIsDisabledGlobally = false;
    zoomIsDisabledOnPage = false;
    globalViewportOffset = {};
    globalViewportOffsetIsEnabled = false;
    AllowedToShowMenu = false;
    HintingDisabled = false;
    ExitBookRequested.Clear();
    HideTitleIntroRequested.Clear();
    WillPersistBookSession.Clear();
    GlobalViewportOffsetChanged.Clear();
    GlobalViewportOffsetEnabledChanged.Clear();
    NarrationEnabledSettingChanged.Clear();
}

} // namespace Wendle::Engine
