#include "app/device/PersistentStorageUtility.hpp"

#include <filesystem>

namespace Orlind::App::Utility {

namespace fs = std::filesystem;

bool PersistentStorageUtility::ObjectExists(const std::string& relativePath) {
    if (cachedObjects->contains(relativePath))
        return true;
    std::string path = AppDataPath(relativePath);
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool PersistentStorageUtility::DeleteObject(const std::string& relativePath) {
    cachedObjects->erase(relativePath);
    std::string path = AppDataPath(relativePath);
    if (path.empty())
        return false;
    WaitForAppDataWrite(path); // a write still pending would bring the file back
    std::error_code ec;
    return fs::remove(path, ec);
}

} // namespace Orlind::App::Utility
