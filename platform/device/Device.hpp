#pragma once
#include <string>

namespace host {

// The operating system's report of an available network (not a test of the connection).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The device the app runs on. Every value can be set by a test or by the app's command line;
// Reset() restores the defaults.
class Device {
public:
    // "android" unless set otherwise.
    static const std::string& PlatformName();
    static void SetPlatformName(std::string name);

    // The app data folder: the one set here, else the running Runtime's, else empty.
    static std::string AppDataFolder();
    static void SetAppDataFolder(std::string folder);

    // The screen in pixels and its reported density (dots per inch; 0 when the device reports none).
    static int ScreenWidth();
    static int ScreenHeight();
    static float Dpi();
    static void SetScreen(int width, int height);
    static void SetDpi(float dpi);

    // The local network unless set otherwise. While it is NotReachable the cloud back end is offline and
    // the host's network requests fail as connection errors.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    static bool IsNetworkReachable() { return InternetReachability() != NetworkReachability::NotReachable; }

    static void Reset();
};

} // namespace host
