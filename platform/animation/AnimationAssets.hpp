#pragma once
#include <memory>
#include <string>

namespace host {

class AnimatorController;
struct TimelineAsset;

// Where animator controllers and timelines come from: the loaded bundles, then the open title's folder. An
// asset path is relative to the title and stays inside it: an absolute path, a ".." part or a link anywhere on
// the way is refused with an error naming the path. A loaded asset is kept by its path.
class AnimationAssets {
public:
    static constexpr size_t MaxFileBytes = 1024 * 1024;

    static void SetTitleFolder(std::string folder);

    // Throw std::runtime_error naming the path when it cannot be loaded.
    static std::shared_ptr<const AnimatorController> LoadController(const std::string& path);
    static std::shared_ptr<const TimelineAsset> LoadTimeline(const std::string& path);

    // Forgets the folder and every loaded asset (a new title; a new runtime starts without any).
    static void Reset();

private:
    static std::string Read(const std::string& path, const char* kind);
};

} // namespace host
