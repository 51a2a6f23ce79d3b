#include "app/flows/developer/DevModeManager.hpp"

#include <filesystem>
#include <optional>

#include "engine/metadata/Version.hpp"
#include "files/Files.hpp"
#include "log/Log.hpp"
#include "prefs/Prefs.hpp"
#include "runtime/Runtime.hpp"
#include "json/Utf8.hpp"

namespace Orlind::App {

std::string DevModeManager::FirebaseUsername() {
    return host::Prefs::GetString(FirebaseUsernameKey, "");
}

void DevModeManager::SetFirebaseUsername(const std::string& username) {
    host::Prefs::SetString(FirebaseUsernameKey, username);
}

std::string DevModeManager::GetCommitInfo() {
    const std::string folder =
        host::Runtime::Exists() ? host::Runtime::Current().Options().packagedAssetsFolder : std::string();
    if (folder.empty()) {
        host::Log::Warning("There is no packaged assets folder, so the build's commit is not known.");
        return {};
    }
    const std::string path = (std::filesystem::path(folder) / CommitInfoFileName).string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > CommitInfoMaximumBytes) {
        host::Log::Warning("The build's commit file '" + path + "' is " + (ec ? "missing." : "too long."));
        return {};
    }
    std::optional<std::string> text = host::files::ReadAll(path);
    if (!text || text->size() > CommitInfoMaximumBytes || !host::IsValidUtf8(*text)) {
        host::Log::Warning("The build's commit file '" + path + "' cannot be read.");
        return {};
    }
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    return *text;
}

std::string DevModeManager::GetCoreVersion() {
    return Wendle::Engine::Version::GetVersionString();
}

} // namespace Orlind::App
