#pragma once
#include <string>

#include "tasks/Task.hpp"

namespace Orlind::App {

// The top banner packaged with the app, shown by the offline collection: its bundle sits in the packaged
// assets folder; its object "temptopbanner" becomes the session's offline banner template.
class TopbannerOffline {
public:
    static constexpr const char* TemplateName = "temptopbanner";

    // The bundle's place: the packaged assets folder joined with "Topbanners/android/...".
    static std::string BundlePath();
    // Loads the packaged bundle and keeps its banner object as a template (inactive, in a scene that stays
    // loaded); the bundle is unloaded again. A missing or damaged bundle logs "Failed to load AssetBundle!"
    // once and leaves the session without an offline banner.
    static host::Task<void> LoadOfflineTopbannerBundle();
};

} // namespace Orlind::App
