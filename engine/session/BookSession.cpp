/*
 * Implements the static session state as stored values plus events. The viewport setters store and
 * then notify, the requests only notify, and both user settings pass through ChangeSetting to the
 * preferences. The page index and the setting reports go through installed function pointers,
 * which may be null.
 */
#include "engine/session/BookSession.hpp"

#include "prefs/Prefs.hpp"

namespace Wendle::Engine {
namespace {

bool ReadSetting(const char* key) {
    return host::Prefs::GetInt(key, 1) == 1;
}

} // namespace

void BookSession::SetGlobalViewportOffset(host::Vector2 offset) {
    // Stored first, so that a subscriber reading the offset during the event gets the new one.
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
    // Compared as on or off, not as integers: a stored 2 reads as off, so switching off leaves the
    // 2 in place and reports nothing.
    if (enabled == ReadSetting(key))
        return false;
    host::Prefs::SetInt(key, enabled ? 1 : 0);
    if (settingReporter_)
        settingReporter_(isMusic, enabled);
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
    // The empty collection must exist before the event, since subscribers write into it. Entries
    // from the former collection survive only if a subscriber writes them again.
    bookSessionSaveData.Value().emplace();
    WillPersistBookSession.Raise();
}

void BookSession::RequestExitBook() {
    ExitBookRequested.Raise();
}
void BookSession::RequestHideTitleStartScreen() {
    HideTitleIntroRequested.Raise();
}

// The setting reporter and the stored music and narration preferences are not touched here, so
// they carry over from one test to the next.
void BookSession::Reset() {
    activeBookId.Reset();
    isDev.Reset();
    publishDate.Reset();
    titleType.Reset();
    bookSessionSaveData.Reset();
    interactionIsDisabled.Reset();
    isZoomed.Reset();
    narrationIsAvailable.Reset();
    selectedLanguage.Reset();
    swipeIsDisabled.Reset();
    swipeIsDisabledGlobally.Reset();
    swipeIsDisabledOnPage.Reset();
    zoomIsDisabledGlobally.Reset();
    zoomIsDisabledOnPage.Reset();
    globalViewportOffset.Reset();
    globalViewportOffsetIsEnabled.Reset();
    AllowedToShowMenu.Reset();
    HintingDisabled.Reset();
    ExitBookRequested.Clear();
    HideTitleIntroRequested.Clear();
    WillPersistBookSession.Clear();
    GlobalViewportOffsetChanged.Clear();
    GlobalViewportOffsetEnabledChanged.Clear();
    NarrationEnabledSettingChanged.Clear();
}

} // namespace Wendle::Engine
