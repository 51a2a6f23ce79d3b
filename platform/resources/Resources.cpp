/*
 * Loads packaged files by name from the current runtime's resources folder. Most loaders go
 * through the same steps: Find turns a kind and a plain name into a path, ReadSmall reads it under
 * a size cap, and a decoder or parser makes the result. Failures come back as an empty result
 * instead of an exception. AssetPath takes relative paths with sub-folders, so it does its own
 * checking. The unload count and the loaded materials are kept per runtime, and the code copes
 * when that state is absent.
 */
#include "resources/Resources.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>

#include "files/StoredFile.hpp"
#include "log/Log.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "scenes/SceneFile.hpp"
#include "json/Utf8.hpp"

namespace host {
namespace fs = std::filesystem;

namespace {
struct ResourcesState {
    size_t unloadCount = 0;
    EventToken keep;
    // The runtime's hooks own the state.
    static void Install(Runtime& runtime, const std::shared_ptr<ResourcesState>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};

ResourcesState* State() {
    return RuntimeLocal<ResourcesState>::Get();
}

// A resource name never reaches outside its folder.
bool IsPlainName(const std::string& name) {
    // The dot names contain no separator, so they need their own tests. A zero byte is refused
    // because system calls would end the path there.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The file of a kind and name when it exists, as a regular file (no link) inside the folder.
std::optional<std::string> Find(const char* kind, const std::string& name,
                                std::initializer_list<const char*> suffixes) {
    const std::string folder = Resources::Folder();
    if (folder.empty() || !IsPlainName(name))
        return std::nullopt;
    // The first suffix that matches wins, so a .ttf font hides an .otf of the same name.
    for (const char* suffix : suffixes) {
        fs::path file = fs::path(folder) / kind / (name + suffix);
        std::error_code ec;
        // The status is that of the link itself, not its target, so a link fails the regular-file
        // test. A missing file fails it too, without throwing.
        if (fs::is_regular_file(fs::symlink_status(file, ec)))
            return file.string();
    }
    return std::nullopt;
}

void Missing(const char* what, const std::string& name) {
    Log::Warning(std::string("The packaged ") + what + " '" + QuoteForMessage(name) + "' was not found.");
}

// Pictures of the app are small; a larger file is refused before it is read.
constexpr uintmax_t MaxPackagedFileBytes = 32ull << 20;

std::optional<std::string> ReadSmall(const std::string& path) {
    auto stored = files::ReadStored(path, MaxPackagedFileBytes);
    if (!stored) {
        Log::Error("The packaged resource '" + path + "' cannot be read or is too large" +
                   (stored.reason.empty() ? std::string() : " (it " + stored.reason + ")") + ".");
        return std::nullopt;
    }
    return std::move(stored.content);
}
} // namespace

// Needs a runtime, since Runtime::Current throws without one. Nothing is released here: the call
// is counted and an operation is returned that completes later.
std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    if (auto* s = State())
        ++s->unloadCount;
    auto operation = std::make_shared<AsyncOperation>();
    TaskCompletionSource<void> nextFrame;
    // Even with zero seconds a timer waits for the next frame number, so the caller can attach to
    // the operation before it completes. The callback's capture keeps the operation alive until
    // then.
    Runtime::Current().AddTimer(0, false, nextFrame);
    nextFrame.GetTask().OnCompleted([operation] { operation->Complete(); });
    return operation;
}

size_t Resources::UnloadUnusedAssetsCount() {
    auto* s = State();
    return s ? s->unloadCount : 0;
}

std::string Resources::Folder() {
    return Runtime::Exists() ? Runtime::Current().Options().appResourcesFolder : std::string();
}

bool Resources::HasSprite(const std::string& name) {
    return Find("sprites", name, {".png"}).has_value();
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& name) {
    auto path = Find("sprites", name, {".png"});
    if (!path) {
        Missing("sprite", name);
        return nullptr;
    }
    auto bytes = ReadSmall(*path);
    if (!bytes)
        return nullptr;
    // A decoder exception becomes a logged error and null, so callers have one failure result to
    // test.
    try {
        return DecodeImage(*bytes);
    } catch (const std::exception& e) {
        Log::Error("The packaged sprite '" + *path + "' is not a picture: " + e.what());
        return nullptr;
    }
}

std::optional<Sprite> Resources::LoadSprite(const std::string& name) {
    auto texture = LoadTexture(name);
    if (!texture)
        return std::nullopt;
    // The texture is decoded just for its dimensions and then dropped. The scale is fixed at 100,
    // so a 256 by 128 picture measures 2.56 by 1.28 units.
    return Sprite{name, Vector2{float(texture->Width()), float(texture->Height())}, 100};
}

std::optional<Json> Resources::LoadSettingsDocument(const std::string& name) {
    auto path = Find("settings", name, {".json"});
    if (!path) {
        Missing("settings asset", name);
        return std::nullopt;
    }
    auto text = ReadSmall(*path);
    if (!text)
        return std::nullopt;
    // The file has already passed the general 32 MiB read cap; the settings limits are applied on
    // top of it.
    auto read = TryReadJson(*text, SettingsLimits, *path);
    if (!read) {
        Log::Error(read.error);
        return std::nullopt;
    }
    return std::move(*read.value);
}

std::optional<Json> Resources::LoadTemplate(const std::string& name) {
    auto path = Find("templates", name, {".scene.json"});
    if (!path) {
        Missing("template", name);
        return std::nullopt;
    }
    auto text = ReadSmall(*path);
    if (!text)
        return std::nullopt;
    Json doc = SceneFile::Parse(*text, *path);
    // A failed parse arrives as a discarded document, which must not reach callers as a template.
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

std::optional<std::string> Resources::FontPath(const std::string& name) {
    auto path = Find("fonts", name, {".ttf", ".otf"});
    if (!path)
        Missing("font", name);
    return path;
}

// Returns none without logging, unlike the loaders by name, so a caller that wants a message must
// write it.
std::optional<std::string> Resources::AssetPath(const std::string& relativePath) {
    const std::string folder = Folder();
    if (folder.empty() || relativePath.empty() || relativePath.front() == '/' ||
        relativePath.find_first_of("\\") != std::string::npos || relativePath.find('\0') != std::string::npos)
        return std::nullopt;
    fs::path walked = fs::path(folder) / "assets";
    for (const auto& part : fs::path(relativePath)) {
        std::error_code ec;
        if (part == ".." || part == "." || part.empty())
            return std::nullopt;
        // Each step is tested for a link as the path grows: "a/b.bin" tests assets/a, then
        // assets/a/b.bin. Testing the end alone would miss a linked folder on the way. A trailing
        // slash gives an empty last part, which is refused above.
        walked /= part;
        if (fs::is_symlink(fs::symlink_status(walked, ec)))
            return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(walked, ec)))
        return std::nullopt;
    return walked.string();
}

std::vector<std::string> Resources::TermFiles() {
    std::vector<std::string> files;
    const std::string folder = Folder();
    if (folder.empty())
        return files;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder) / "terms", ec), end;
    // A missing terms folder sets the error code, so the loop never starts and the list stays
    // empty. An error while advancing ends the loop and keeps the files found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code sc;
        if (file.ends_with(".terms.json") && fs::is_regular_file(fs::symlink_status(it->path(), sc)))
            files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes it the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kMaterials = {{
    {"Filter-02", "Image Effects/Filter"},
    {"Image Effects Material", "Image Effects/Group"},
}};

// The packaged materials loaded in the current runtime.
struct LoadedMaterials {
    // The transparent comparison lets LoadMaterial search with a string_view without building a
    // string.
    std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
    EventToken keep;
    static void Install(Runtime& runtime, const std::shared_ptr<LoadedMaterials>& state) {
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};
} // namespace

// With a runtime, repeated calls return the same material. Without one nothing is remembered, so
// each successful call makes a new instance.
std::shared_ptr<Material> Resources::LoadMaterial(std::string_view name) {
    auto* loaded = RuntimeLocal<LoadedMaterials>::Get();
    if (loaded)
        if (auto it = loaded->byName.find(name); it != loaded->byName.end())
            return it->second;
    for (auto& [resource, shader] : kMaterials)
        if (resource == name) {
            auto material = std::make_shared<Material>(Shader::Find(std::string(shader)));
            material->name = std::string(resource);
            if (loaded)
                loaded->byName.emplace(std::string(resource), material);
            return material;
        }
    Log::Error("There is no material resource named '" + std::string(name) + "'.");
    return nullptr;
}

} // namespace host
