#pragma once
#include <functional>

#include "app/flows/titleloading/BookLoader.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// The intro title, played once per install: on the first start (from the intro screen) and from the
// settings screen. Whether it was shown is kept in the preferences store.
class IntroInformation {
public:
    using Reason = BookLoader::BookExitReason;
    using CloseCallback = std::function<void(Reason)>;

    static constexpr const char* ShownKey = "Orlind.App.InfoScreenWasSeen";

    static bool IntroHasBeenShown();
    static void SetIntroHasBeenShown(bool shown);

    // Plays the intro title from its beginning, without the end page, its start screen skipped and hinting
    // off, then calls `onClose` with the reason it was closed. The callback runs exactly once, whatever
    // happens: with None when the title cannot play (not in the catalogue, no bundle, not downloaded far
    // enough without a network, a failed opening); hinting is on again before it runs.
    static host::Task<void> DoIntroFlow(CloseCallback onClose);
    static host::Task<void> GoTo(CloseCallback onClose) { return DoIntroFlow(std::move(onClose)); }
};

} // namespace Orlind::App
