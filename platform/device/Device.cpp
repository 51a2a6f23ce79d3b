#include "device/Device.hpp"

#include "runtime/Runtime.hpp"

namespace host {
namespace {
struct DeviceState {
    std::string platformName = "android";
    std::string appDataFolder;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 440;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};
DeviceState g_device;
} // namespace

const std::string& Device::PlatformName() {
    return g_device.platformName;
}
void Device::SetPlatformName(std::string name) {
    g_device.platformName = std::move(name);
}

std::string Device::AppDataFolder() {
    if (!g_device.appDataFolder.empty())
        return g_device.appDataFolder;
    if (Runtime::Exists())
        return Runtime::Current().Options().appDataFolder;
    return {};
}
void Device::SetAppDataFolder(std::string folder) {
    g_device.appDataFolder = std::move(folder);
}

int Device::ScreenWidth() {
    return g_device.screenWidth;
}
int Device::ScreenHeight() {
    return g_device.screenHeight;
}
float Device::Dpi() {
    return g_device.dpi;
}
void Device::SetScreen(int width, int height) {
    g_device.screenWidth = width;
    g_device.screenHeight = height;
}
void Device::SetDpi(float dpi) {
    g_device.dpi = dpi;
}

NetworkReachability Device::InternetReachability() {
    return g_device.reachability;
}
void Device::SetInternetReachability(NetworkReachability reachability) {
    g_device.reachability = reachability;
}

void Device::Reset() {
    g_device = DeviceState{};
}

} // namespace host
