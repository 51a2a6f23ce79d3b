#include "device/Device.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "store/RuntimeValue.hpp"
#include "time/Clock.hpp"

namespace host {
namespace {
struct DeviceState {
    std::string platformName = "android";
    std::string appDataFolder;
    std::optional<std::string> uniqueIdentifier; // set, or read or generated once
    DeviceOrientation orientation = DeviceOrientation::LandscapeLeft;
    ScreenOrientation screenOrientation = ScreenOrientation::LandscapeLeft;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 440;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int sleepTimeout = host::SleepTimeout::SystemSetting;
    // The covered margins of a set safe area: left, bottom, top, right, in pixels.
    std::optional<std::array<float, 4>> safeInsets;
    std::vector<DisplaySize> extraDisplays;
    int targetFrameRate = -1;
    GraphicsDeviceType graphicsDevice = GraphicsDeviceType::OpenGLES3;
    // A change of screen orientation whose width and height swap has not arrived yet.
    bool swapPending = false;
    Runtime* swapRuntime = nullptr;
    EventToken swapHook;
};
// The device as the current runtime sees it: what a test or the command line set, else the defaults.
RuntimeValue<DeviceState> g_deviceState;
DeviceState& D() {
    return g_deviceState.Value();
}

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// The screen's shape follows its orientation: the longer side across for landscape, down for portrait.
void SwapToOrientationShape() {
    ScreenOrientation o = D().screenOrientation;
    int& w = D().screenWidth;
    int& h = D().screenHeight;
    if ((IsLandscape(o) && w < h) || (IsPortrait(o) && w > h)) {
        std::swap(w, h);
        // The device turned a quarter: to landscape its top edge goes left, back to portrait its left edge
        // goes to the top again.
        if (auto& in = D().safeInsets) {
            auto [l, b, t, r] = *in;
            *in = w > h ? std::array<float, 4>{t, l, r, b} : std::array<float, 4>{b, r, l, t};
        }
    }
}

void CancelSwap() {
    if (D().swapRuntime && Runtime::Exists() && &Runtime::Current() == D().swapRuntime)
        D().swapRuntime->RemoveHook(FramePhase::PollIO, D().swapHook);
    D().swapPending = false;
    D().swapRuntime = nullptr;
    D().swapHook = {};
}
} // namespace

const std::string& Device::PlatformName() {
    return D().platformName;
}
void Device::SetPlatformName(std::string name) {
    D().platformName = std::move(name);
}

std::string Device::AppDataFolder() {
    if (!D().appDataFolder.empty())
        return D().appDataFolder;
    if (Runtime::Exists())
        return Runtime::Current().Options().appDataFolder;
    return {};
}
void Device::SetAppDataFolder(std::string folder) {
    D().appDataFolder = std::move(folder);
}

namespace {
constexpr const char* kIdentifierFile = "device-identifier";

// A stored identifier is one line of printable ASCII without spaces, as generated below.
bool IsWellFormedIdentifier(const std::string& text) {
    if (text.empty() || text.size() > 128)
        return false;
    for (char c : text)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// 32 lower-case hex digits. Drawn from the operating system's entropy rather than host::Random: the seeded
// source would give every device the same identifier.
std::string NewIdentifier() {
    std::random_device entropy;
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = entropy();
        for (int k = 0; k < 8; ++k, word >>= 4)
            id += digits[word & 0xF];
    }
    return id;
}

std::string LoadOrCreateIdentifier() {
    std::string folder = Device::AppDataFolder();
    if (folder.empty())
        return NewIdentifier();
    std::string path = (std::filesystem::path(folder) / kIdentifierFile).string();
    // An identifier and its line end; anything longer is not one.
    auto stored = files::ReadStored(path, 256);
    if (stored) {
        std::string id = std::move(stored.content);
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
        if (IsWellFormedIdentifier(id))
            return id;
        Log::Warning("The device identifier file '" + path + "' is unreadable; a new identifier is made.");
    } else if (stored.status != files::StoredFile::Status::Missing) {
        // A folder, a pipe or a device in its place would stand in the way of the new one for good.
        std::optional<std::string> aside;
        if (stored.status != files::StoredFile::Status::Unreadable)
            aside = files::SetAside(path);
        Log::Warning("The device identifier file '" + path + "' " + stored.reason + "; a new identifier is made" +
                     (aside ? " and the file was kept as '" + *aside + "'." : "."));
    }
    std::string id = NewIdentifier();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (auto written = files::WriteAtomically(path, id + "\n"); !written)
        Log::Warning("The device identifier cannot be kept in '" + path + "': " + written.error);
    return id;
}
} // namespace

std::string Device::UniqueIdentifier() {
    if (!D().uniqueIdentifier)
        D().uniqueIdentifier = LoadOrCreateIdentifier();
    return *D().uniqueIdentifier;
}
void Device::SetUniqueIdentifier(std::string identifier) {
    D().uniqueIdentifier = std::move(identifier);
}

DeviceOrientation Device::Orientation() {
    return D().orientation;
}
void Device::SetOrientation(DeviceOrientation orientation) {
    D().orientation = orientation;
}
ScreenOrientation Device::CurrentScreenOrientation() {
    return D().screenOrientation;
}
// As on a device, the new width and height arrive on a later frame: at the start of the next frame of the
// running runtime (at once when none runs).
void Device::SetScreenOrientation(ScreenOrientation orientation) {
    D().screenOrientation = orientation;
    if (D().swapPending)
        return;
    if (!Runtime::Exists()) {
        SwapToOrientationShape();
        return;
    }
    Runtime& runtime = Runtime::Current();
    D().swapPending = true;
    D().swapRuntime = &runtime;
    const int64_t frame = Clock::FrameCount();
    D().swapHook = runtime.AddHook(FramePhase::PollIO, [frame] {
        if (!D().swapPending || Clock::FrameCount() <= frame)
            return;
        SwapToOrientationShape();
        CancelSwap();
    });
}

int Device::ScreenWidth() {
    return D().screenWidth;
}
int Device::ScreenHeight() {
    return D().screenHeight;
}
float Device::Dpi() {
    return D().dpi;
}
float Device::ScreenDiagonalInches() {
    float w = static_cast<float>(D().screenWidth);
    float h = static_cast<float>(D().screenHeight);
    return std::sqrt(w * w + h * h) / D().dpi;
}
void Device::SetScreen(int width, int height) {
    D().screenWidth = width;
    D().screenHeight = height;
}
void Device::SetDpi(float dpi) {
    D().dpi = dpi;
}

PixelRect Device::SafeArea() {
    const float w = static_cast<float>(D().screenWidth);
    const float h = static_cast<float>(D().screenHeight);
    if (!D().safeInsets)
        return {0, 0, w, h};
    auto [l, b, t, r] = *D().safeInsets;
    // Margins wider than the screen (after SetScreen made it smaller) leave an empty area, never a negative one.
    const float x = std::min(l, w), y = std::min(b, h);
    return {x, y, std::max(0.0f, w - x - r), std::max(0.0f, h - y - t)};
}
void Device::SetSafeArea(PixelRect area) {
    const float w = static_cast<float>(D().screenWidth);
    const float h = static_cast<float>(D().screenHeight);
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const float x = std::clamp(finite(area.x), 0.0f, w), y = std::clamp(finite(area.y), 0.0f, h);
    const float aw = std::clamp(finite(area.width), 0.0f, w - x), ah = std::clamp(finite(area.height), 0.0f, h - y);
    D().safeInsets = std::array<float, 4>{x, y, h - y - ah, w - x - aw};
}
void Device::ClearSafeArea() {
    D().safeInsets.reset();
}

int Device::DisplayCount() {
    return 1 + static_cast<int>(D().extraDisplays.size());
}
DisplaySize Device::Display(int index) {
    if (index == 0)
        return {D().screenWidth, D().screenHeight};
    if (index < 0 || index >= DisplayCount())
        return {};
    return D().extraDisplays[static_cast<size_t>(index - 1)];
}
void Device::SetExtraDisplays(std::vector<DisplaySize> displays) {
    D().extraDisplays = std::move(displays);
}

int Device::TargetFrameRate() {
    return D().targetFrameRate;
}
void Device::SetTargetFrameRate(int framesPerSecond) {
    D().targetFrameRate = framesPerSecond;
}

NetworkReachability Device::InternetReachability() {
    return D().reachability;
}
void Device::SetInternetReachability(NetworkReachability reachability) {
    D().reachability = reachability;
}

int Device::SleepTimeout() {
    return D().sleepTimeout;
}
void Device::SetSleepTimeout(int timeout) {
    D().sleepTimeout = timeout;
}

GraphicsDeviceType Device::GraphicsDevice() {
    return D().graphicsDevice;
}
void Device::SetGraphicsDevice(GraphicsDeviceType type) {
    D().graphicsDevice = type;
}

void Device::Reset() {
    CancelSwap();
    D() = DeviceState{};
    lowMemory.Clear();
}

} // namespace host
