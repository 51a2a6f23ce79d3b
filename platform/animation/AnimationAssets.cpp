/*
 * Loads animator controllers and timelines by path, parses them and hands out shared, read-only
 * results. Both loaders look in their cache first, then let Read fetch the text from a loaded
 * bundle or the title folder. The folder and both caches sit in one State, so they are dropped
 * together.
 */
#include "animation/AnimationAssets.hpp"

#include <map>
#include <stdexcept>

#include "animation/AnimatorController.hpp"
#include "animation/TimelineAsset.hpp"
#include "bundles/AssetBundle.hpp"
#include "files/TitleAsset.hpp"
#include "store/RuntimeValue.hpp"

namespace host {

namespace {
struct State {
    std::string folder;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    std::map<std::string, std::shared_ptr<const TimelineAsset>> timelines;
};
State& S() {
    static const RuntimeValue<State> state;
    return state.Value();
}

} // namespace

// Reset comes first because it replaces the whole State; run afterwards, it would wipe the new
// folder.
void AnimationAssets::SetTitleFolder(std::string folder) {
    Reset();
    S().folder = std::move(folder);
}

std::string AnimationAssets::Read(const std::string& path, const char* kind) {
    auto fail = [&](const std::string& why) {
        return std::runtime_error(std::string("The ") + kind + " '" + path + "' " + why + ".");
    };
    // A title opened as a bundle carries its assets inside.
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->IsLoaded() && bundle->Contains(path)) {
            auto asset = bundle->LoadAsset(path);
            // The folder route passes the limit to its reader, while bundle content is measured
            // here. Exactly 1048576 bytes still pass.
            if (asset->Bytes().size() > MaxFileBytes)
                throw fail("is larger than " + std::to_string(MaxFileBytes) + " bytes");
            return asset->Bytes();
        }
    auto asset = files::ReadTitleAsset(S().folder, path, MaxFileBytes);
    if (!asset)
        throw fail(asset.reason);
    return std::move(asset.content);
}

// Only a parsed controller enters the cache; if Read or Parse throws, nothing is stored and the
// next call tries again.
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

// Callers that still hold a shared pointer keep their asset alive; only later loads read it anew.
void AnimationAssets::Reset() {
    S() = State{};
}

} // namespace host
