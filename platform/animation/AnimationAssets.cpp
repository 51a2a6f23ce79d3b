#include "animation/AnimationAssets.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

#include "animation/AnimatorController.hpp"
#include "animation/TimelineAsset.hpp"
#include "bundles/AssetBundle.hpp"
#include "files/Files.hpp"

namespace host {

namespace {
struct State {
    std::string folder;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::map<std::string, std::shared_ptr<const TimelineAsset>> timelines;
};
State& S() {
    static State state;
    return state;
}

// Empty when the path is a plain relative path inside the folder, else the reason it is refused.
std::string Refusal(const std::string& folder, const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return "is not a relative asset path";
    std::filesystem::path walked(folder);
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..")
            return "leads out of the title's folder";
        if (folder.empty())
            continue;
        walked /= part;
        struct stat st {};
        if (::lstat(walked.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return "goes through a link";
    }
    return {};
}
} // namespace

void AnimationAssets::SetTitleFolder(std::string folder) {
    Reset();
    S().folder = std::move(folder);
}

std::string AnimationAssets::Read(const std::string& path, const char* kind) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error(std::string("The ") + kind + " '" + path + "' " + why + ".");
    };
    if (auto why = Refusal(S().folder, path); !why.empty())
        throw fail(why);
    // A title opened as a bundle carries its assets inside.
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->IsLoaded() && bundle->Contains(path)) {
            auto asset = bundle->LoadAsset(path);
            if (asset->Bytes().size() > MaxFileBytes)
                throw fail("is larger than " + std::to_string(MaxFileBytes) + " bytes");
            return asset->Bytes();
        }
    if (S().folder.empty())
        throw fail("was not found");
    std::error_code ec;
    auto size = std::filesystem::file_size(std::filesystem::path(S().folder) / path, ec);
    if (!ec && size > MaxFileBytes)
        throw fail("is larger than " + std::to_string(MaxFileBytes) + " bytes");
    auto read = files::ReadInside(S().folder, path);
    if (read.status == files::InsideRead::Status::Outside)
        throw fail("leads out of the title's folder");
    if (read.status != files::InsideRead::Status::Read)
        throw fail("was not found");
    if (read.content.size() > MaxFileBytes)
        throw fail("is larger than " + std::to_string(MaxFileBytes) + " bytes");
    return std::move(read.content);
}

std::shared_ptr<const AnimatorController> AnimationAssets::LoadController(const std::string& path) {
    if (auto it = S().controllers.find(path); it != S().controllers.end())
        return it->second;
    auto controller = AnimatorController::Parse(path, Read(path, "animator controller"));
    S().controllers.emplace(path, controller);
    return controller;
}

std::shared_ptr<const TimelineAsset> AnimationAssets::LoadTimeline(const std::string& path) {
    if (auto it = S().timelines.find(path); it != S().timelines.end())
        return it->second;
    auto timeline = TimelineAsset::Parse(path, Read(path, "timeline"));
    S().timelines.emplace(path, timeline);
    return timeline;
}

void AnimationAssets::Reset() {
    S() = State{};
}

} // namespace host
