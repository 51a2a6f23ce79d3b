#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/session/SaveDataContainerCollection.hpp"
#include "event/Event.hpp"
#include "math/Math.hpp"
#include "store/RuntimeValue.hpp"
#include "time/DateTime.hpp"

namespace Wendle::Engine {

// The static state of the title being read, shared by the book engine and the app: the title's fields
// for analytics, the switches for touch, swiping, zooming, hinting and the title menu, the chosen
// language, the user's music and narration settings, and the saved state of the reading session.
// Values of one title stay until something sets them again.
class BookSession {
public:
    // The open title, for analytics.
    static inline host::RuntimeValue<std::string> activeBookId;
    static inline host::RuntimeValue<bool> isDev{false};
    static inline host::RuntimeValue<host::DateTime> publishDate;
    static inline host::RuntimeValue<std::string> titleType;

    // The session's save data; none while there is no saved state.
    static inline host::RuntimeValue<std::optional<SaveDataContainerCollection>> bookSessionSaveData;

    static inline host::RuntimeValue<bool> interactionIsDisabled{false};
    static inline host::RuntimeValue<bool> isZoomed{false};
    static inline host::RuntimeValue<bool> narrationIsAvailable{false};
    // The interface language's name, for example "english".
    static inline host::RuntimeValue<std::string> selectedLanguage;
    static inline host::RuntimeValue<bool> swipeIsDisabled{false};
    static inline host::RuntimeValue<bool> swipeIsDisabledGlobally{false};
    static inline host::RuntimeValue<bool> swipeIsDisabledOnPage{false};
    static inline host::RuntimeValue<bool> zoomIsDisabledGlobally{false};
    static inline host::RuntimeValue<bool> zoomIsDisabledOnPage{false};
    // Written through SetGlobalViewportOffset and SetGlobalViewportOffsetIsEnabled, which raise the events.
    static inline host::RuntimeValue<host::Vector2> globalViewportOffset;
    static inline host::RuntimeValue<bool> globalViewportOffsetIsEnabled{false};

    static inline host::RuntimeValue<bool> AllowedToShowMenu{false};
    static inline host::RuntimeValue<bool> HintingDisabled{false};

    // The offset of the page view as a fraction of its width and height. Setting it always raises
    // GlobalViewportOffsetChanged, also when the value stays the same.
    static host::Vector2 GlobalViewportOffset() { return globalViewportOffset; }
    static void SetGlobalViewportOffset(host::Vector2 offset);
    static bool GlobalViewportOffsetIsEnabled() { return globalViewportOffsetIsEnabled; }
    static void SetGlobalViewportOffsetIsEnabled(bool enabled);

    // The user's music and narration settings, kept in the preferences store as 1 (on) or another
    // integer (off); a missing key is on. A change is stored and reported as a TitleSettingsEvent.
    static constexpr const char* MusicEnabledSettingKey = "Orlind.App.MusicEnabledSetting";
    static constexpr const char* NarrationEnabledSettingKey = "Orlind.App.NarrationEnabledSetting";
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    static bool NarrationIsEnabled();
    static void SetNarrationIsEnabled(bool enabled);

    static inline host::RuntimeEvent<> ExitBookRequested;
    static inline host::RuntimeEvent<> HideTitleIntroRequested;
    static inline host::RuntimeEvent<> WillPersistBookSession;
    static inline host::RuntimeEvent<> GlobalViewportOffsetChanged;
    static inline host::RuntimeEvent<> GlobalViewportOffsetEnabledChanged;
    static inline host::RuntimeEvent<bool> NarrationEnabledSettingChanged;

    // Parses a saved book state and makes it the session's save data. Unreadable text throws
    // UnreadableSavedStateError and leaves the save data as it was.
    static void LoadBookSession(std::string_view json);
    // Replaces the save data by an empty collection and raises WillPersistBookSession, whose
    // subscribers write their state into it.
    static void PersistBookSession();
    static void RequestExitBook();
    static void RequestHideTitleStartScreen();

    // The book's current page index for the settings events: the multipage book installs a source;
    // without one (or in a book without a multipage manager) the index is -1.
    using PageIndexSource = int32_t (*)();
    static void SetCurrentPageIndexSource(PageIndexSource source) { pageIndexSource_ = source; }
    static int32_t CurrentPageIndex();

    // Reports a changed setting (as a TitleSettingsEvent): the analytics engine installs it once at start-up,
    // so that the session needs nothing of analytics. Without one, a change is only stored.
    using SettingReporter = void (*)(bool isMusic, bool enabled);
    static bool SetSettingReporter(SettingReporter reporter) {
        settingReporter_ = reporter;
        return true;
    }

    // Every field, property and event back to its start value (tests). The page index source stays.
    static void Reset();

private:
    // Stores a changed setting and registers its event; false when the setting already had the value.
    static bool ChangeSetting(const char* key, bool enabled, bool isMusic);

    // Installed once at start-up by the multipage book; no state of a runtime.
    static inline PageIndexSource pageIndexSource_ = nullptr;
    static inline SettingReporter settingReporter_ = nullptr;
};

} // namespace Wendle::Engine
