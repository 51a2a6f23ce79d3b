#pragma once
#include <string>
#include <vector>

#include "device/DeviceOrientation.hpp"
#include "device/GraphicsDeviceType.hpp"
#include "device/ScreenOrientation.hpp"
#include "event/Event.hpp"
#include "store/RuntimeValue.hpp"

namespace host {

// The operating system's report of an available network (not a test of the connection).
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// A rectangle in screen pixels, origin at the bottom-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A display's size in pixels.
struct DisplaySize {
    int width = 0, height = 0;
    bool operator==(const DisplaySize&) const = default;
};

// How long the screen stays on without a touch: a number of seconds, or one of these.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The device the app runs on. Every value can be set by a test or by the app's command line;
// each runtime starts from the defaults, and Reset() restores them.
class Device {
public:
    // "android" unless set otherwise.
    static const std::string& PlatformName();
    static void SetPlatformName(std::string name);

    // The app data folder: the one set here, else the running Runtime's, else empty.
    static std::string AppDataFolder();
    static void SetAppDataFolder(std::string folder);

    // The platform's unique identifier of this device: generated once and kept in the app data folder
    // (in memory only while there is none), so that it is the same on every run. A set value wins.
    static std::string UniqueIdentifier();
    static void SetUniqueIdentifier(std::string identifier);

    // How the device is held (its sensors) and the orientation the screen is shown in. A new screen orientation
    // of the other shape swaps the screen's width and height on a later frame, as a device applies a rotation.
    static DeviceOrientation Orientation();
    static void SetOrientation(DeviceOrientation orientation);
    static ScreenOrientation CurrentScreenOrientation();
    static void SetScreenOrientation(ScreenOrientation orientation);

    // The operating system's low-memory warning; RaiseLowMemory() delivers one (tests, the command line).
    static inline RuntimeEvent<> lowMemory;
    static void RaiseLowMemory() { lowMemory.Raise(); }

    // Opens an external address (a web page, the app store's page of the app): here it is only recorded, in
    // the order of opening, and announced; nothing is run. The record lives as long as the runtime.
    static void OpenURL(const std::string& address);
    static std::vector<std::string> OpenedURLs();
    // Raised with each address opened (only while a runtime exists).
    static Event<const std::string&>& URLOpened();

    // The screen in pixels and its reported density (dots per inch; 0 when the device reports none).
    static int ScreenWidth();
    static int ScreenHeight();
    static float Dpi();
    // The screen's diagonal in inches: the diagonal in pixels (in 32-bit floats) over the density. A density
    // of 0 gives an infinite diagonal.
    static float ScreenDiagonalInches();
    static void SetScreen(int width, int height);
    static void SetDpi(float dpi);

    // The part of the screen that no notch, rounded corner or system bar covers, in pixels. Unset it is the
    // whole screen. A set area is kept within the screen, and turns with it: when a change of orientation
    // swaps the screen's sides, the covered margins move to the edges they are on after the turn.
    static PixelRect SafeArea();
    static void SetSafeArea(PixelRect area);
    static void ClearSafeArea();

    // The displays: the first is the screen; those beyond it (an external monitor) are set by a test or the
    // command line. DisplaySize of an index that does not exist is 0 by 0.
    static int DisplayCount();
    static DisplaySize Display(int index);
    static void SetExtraDisplays(std::vector<DisplaySize> displays);

    // The frame rate the app asked for (-1: the platform's default). Recorded only: the host's clock is not
    // paced by it.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The local network unless set otherwise. While it is NotReachable the cloud back end is offline and
    // the host's network requests fail as connection errors.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    static bool IsNetworkReachable() { return InternetReachability() != NetworkReachability::NotReachable; }

    // The screen's sleep time-out (SleepTimeout); the system's setting unless set otherwise.
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    // The graphics interface the device draws through; OpenGLES3 unless set otherwise.
    static GraphicsDeviceType GraphicsDevice();
    static void SetGraphicsDevice(GraphicsDeviceType type);

    // Back to the defaults within this runtime (a new runtime starts with them).
    static void Reset();
};

} // namespace host
