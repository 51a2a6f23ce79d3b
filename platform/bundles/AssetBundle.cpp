/*
 * Opens zip bundles of scenes and assets, checks them, and offers their scenes to the scene
 * manager while they are loaded. ReadContents does the checking and builds the name tables;
 * LoadFromFile then enters the bundle in the runtime's list and adds its scene source, and Unload
 * undoes both. The bundle and its scene source share one Contents, so clearing the archive pointer
 * there also tells the source that the bundle is gone.
 */
#include "bundles/AssetBundle.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "bundles/BundleCheckRecord.hpp"
#include "bundles/BundleErrors.hpp"
#include "bundles/ZipArchive.hpp"
#include "log/Log.hpp"
#include "scenes/SceneFile.hpp"
#include "scenes/SceneManager.hpp"
#include "store/RuntimeValue.hpp"
#include "tasks/MainThread.hpp"
#include "json/JsonLimits.hpp"
#include "json/JsonReader.hpp"

namespace host {

// What one open bundle knows about its file. The two scene maps are inverses of each other, and
// `assets` repeats the manifest's list for quick lookup. `zip` is null once the bundle is
// unloaded, while the rest stays readable.
struct AssetBundle::Contents {
    std::string file;
    std::unique_ptr<ZipArchive> zip;
    BundleManifest manifest;
    std::unordered_map<std::string, std::string> entryOfName; // scene name -> entry path
    std::unordered_map<std::string, std::string> nameOfEntry;
    std::unordered_set<std::string> assets;
};

namespace {

// The bundles the current runtime has loaded.
RuntimeValue<std::vector<std::shared_ptr<AssetBundle>>> g_loaded;
std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
    return g_loaded.Value();
}

// The entry must end with the scene suffix, whose length is cut off unseen. Without a slash the
// search gives npos, and npos + 1 is 0, so the whole entry is used.
std::string Stem(const std::string& entry) {
    std::string file = entry.substr(entry.find_last_of('/') + 1);
    return file.substr(0, file.size() - std::string(BundleManifest::SceneSuffix).size());
}

// Every check that does not inflate a scene: the manifest's entries are there, and no scene inflates beyond
// the ratio allowed.
void CheckEntries(const AssetBundle::Contents& c, const BundleLimits& limits) {
    const std::string& path = c.file;
    for (auto& asset : c.manifest.assets)
        if (!c.zip->Contains(asset))
            throw BundleError("Bundle '" + path + "': the manifest names the asset '" + asset +
                              "', which the archive does not hold.");
    for (auto& entry : c.manifest.scenes) {
        if (!c.zip->Contains(entry))
            throw BundleError("Bundle '" + path + "': the manifest names the scene '" + entry +
                              "', which the archive does not hold.");
        // Checked before it is inflated: a scene of mostly white space would hold up every opening.
        const uint64_t declared = c.zip->DeclaredSize(entry);
        // An entry recorded with 0 compressed bytes counts as 1.
        const uint64_t compressed = std::max<uint64_t>(c.zip->CompressedSize(entry), 1);
        // Dividing avoids the overflow that multiplying the compressed size could cause; the ratio
        // must not be 0. The division rounds down: were the ratio 100, 10 compressed bytes could
        // declare up to 1099 bytes, and 1100 would be refused. Scenes up to sceneRatioFreeBytes
        // are exempt.
        if (declared > limits.sceneRatioFreeBytes && declared / limits.maxSceneRatio > compressed)
            throw BundleError("Bundle '" + path + "': the scene file '" + entry + "' inflates from " +
                              std::to_string(compressed) + " to " + std::to_string(declared) + " bytes, more than " +
                              std::to_string(limits.maxSceneRatio) + " times its compressed size.");
    }
}

// Inflates and checks every scene, as its load will; gives the scenes' names in the manifest's order.
std::vector<std::string> CheckScenes(const AssetBundle::Contents& c) {
    const std::string& path = c.file;
    std::vector<std::string> names;
    names.reserve(c.manifest.scenes.size());
    for (auto& entry : c.manifest.scenes) {
        // The byte limit is the one Find uses when the scene is loaded, so a scene too large to
        // load is refused here already.
        std::string text = c.zip->Read(entry, json_limits::SceneFile.maxBytes);
        SceneRecords records;
        try {
            // Syntax errors are turned into a BundleError that names the bundle and the entry;
            // Fault then judges the content of records that could be read.
            records = ReadSceneRecords(text, path + "/" + entry);
        } catch (const JsonReadError& e) {
            throw BundleError("Bundle '" + path + "': the scene file '" + entry + "' is not valid JSON: " + e.Detail());
        }
        if (std::string fault = SceneFile::Fault(records); !fault.empty())
            throw BundleError("Bundle '" + path + "': the scene file '" + entry + "' is not valid: " + fault);
        // A scene that gives no name of its own is known by its file name.
        names.push_back(records.name.value_or(Stem(entry)));
    }
    return names;
}

// Opens the bundle. A file whose full check is on record (the same file, unchanged, with the same directory
// and manifest) has only its directory and manifest checked; any other is checked whole, and the check is
// recorded. Each scene is checked whole again when it loads, before anything of it is created.
std::shared_ptr<AssetBundle::Contents> ReadContents(const std::string& path, const BundleLimits& limits,
                                                    bool onRecord = true) {
    auto c = std::make_shared<AssetBundle::Contents>();
    c->file = path;
    // Taken before the archive is opened, so that a file replaced during the check shows a
    // different stamp at the end. Without a stamp, the record is neither looked up nor written.
    auto before = BundleCheckRecord::StampOf(path);
    c->zip = std::make_unique<ZipArchive>(path, path, limits);
    if (!c->zip->Contains(BundleManifest::EntryPath))
        throw BundleError("Bundle '" + path + "' has no manifest ('" + BundleManifest::EntryPath + "').");
    std::string manifestText = c->zip->Read(BundleManifest::EntryPath, json_limits::BundleManifest.maxBytes);
    c->manifest = BundleManifest::Parse(manifestText, path);
    c->assets.insert(c->manifest.assets.begin(), c->manifest.assets.end());
    CheckEntries(*c, limits);
    // Covers the manifest's text as well as the directory, so a change to either makes an older
    // record useless.
    const Hash128 directory = Hash128::Of(c->zip->DirectoryHash().ToString() + manifestText);
    std::optional<BundleCheckRecord> record;
    if (before && onRecord)
        record = BundleCheckRecord::Find(path, *before, directory);
    // Names are matched to scenes by position, so a record with another count cannot be used and
    // the scenes are checked in full.
    if (record && record->sceneNames.size() != c->manifest.scenes.size())
        record.reset();
    std::vector<std::string> names = record ? std::move(record->sceneNames) : CheckScenes(*c);
    // names[i] belongs to the i-th scene of the manifest, whether it came from the record or from
    // CheckScenes. A failed insert means that two scenes share a name, which would make a lookup
    // by name ambiguous. The maps take copies, because the names themselves may be moved into the
    // record afterwards.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& entry = c->manifest.scenes[i];
        if (!c->entryOfName.emplace(names[i], entry).second)
            throw BundleError("Bundle '" + path + "' has two scenes named '" + names[i] + "'.");
        c->nameOfEntry.emplace(entry, names[i]);
    }
    // Recorded only when the file did not change while it was checked.
    if (!record && onRecord && before && BundleCheckRecord::StampOf(path) == before)
        BundleCheckRecord::Keep(path, BundleCheckRecord{*before, directory, std::move(names)});
    return c;
}

} // namespace

// The scenes of one loaded bundle, by scene name or by "<bundle name>/<entry path>".
class BundleSceneSource : public SceneSource {
public:
    explicit BundleSceneSource(std::shared_ptr<AssetBundle::Contents> contents) : c_(std::move(contents)) {}

    std::optional<SceneFileData> Find(const std::string& nameOrPath) const override {
        std::string entry;
        // The source can outlive the unloading of its bundle, and then finds nothing.
        if (!c_->zip)
            return std::nullopt;
        // A scene name is tried before the path form. For a bundle named "book", "book/" is 5
        // characters long, so the entry path begins at position 5.
        if (auto it = c_->entryOfName.find(nameOrPath); it != c_->entryOfName.end())
            entry = it->second;
        else if (nameOrPath.starts_with(c_->manifest.name + "/") &&
                 c_->nameOfEntry.count(nameOrPath.substr(c_->manifest.name.size() + 1)))
            entry = nameOrPath.substr(c_->manifest.name.size() + 1);
        else
            return std::nullopt;
        // A scene that cannot be read is logged and reported as not found, so the caller gets no
        // BundleError.
        try {
            return SceneFileData{c_->nameOfEntry.at(entry), c_->manifest.name + "/" + entry,
                                 c_->zip->Read(entry, json_limits::SceneFile.maxBytes)};
        } catch (const BundleError& e) {
            Log::Error(e.what());
            return std::nullopt;
        }
    }
    std::vector<std::string> ScenePaths() const override {
        std::vector<std::string> out;
        out.reserve(c_->manifest.scenes.size());
        for (auto& entry : c_->manifest.scenes)
            out.push_back(c_->manifest.name + "/" + entry);
        return out;
    }

    // In the manifest's order, like ScenePaths, so the two lists match by position.
    std::vector<std::string> SceneNames() const override {
        std::vector<std::string> out;
        out.reserve(c_->manifest.scenes.size());
        for (auto& entry : c_->manifest.scenes)
            out.push_back(c_->nameOfEntry.at(entry));
        return out;
    }

private:
    std::shared_ptr<AssetBundle::Contents> c_;
};

// source_ is built from contents_, and members are initialised in the order of their declaration,
// so contents_ must be declared first.
AssetBundle::AssetBundle(std::shared_ptr<Contents> contents)
    : contents_(std::move(contents)), source_(std::make_shared<BundleSceneSource>(contents_)) {}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, const BundleLimits& limits) {
    // The bundle's name stands in its manifest, so the file is read before the test for a
    // duplicate. The test compares names, not paths: two different files with the same bundle name
    // cannot be loaded together. Until it has passed nothing is registered, and a failure leaves
    // the loaded bundles as they were.
    auto contents = ReadContents(path, limits);
    for (auto& other : Loaded())
        if (other->Name() == contents->manifest.name)
            throw BundleInUseError("Bundle '" + path + "' cannot be loaded: the bundle '" + contents->manifest.name +
                                   "' (" + other->FilePath() + ") is loaded already.");
    auto bundle = std::make_shared<AssetBundle>(std::move(contents));
    Loaded().push_back(bundle);
    SceneManager::AddSource(bundle->source_);
    return bundle;
}

// Returns the request at once and loads in a task posted to the main thread, with the default
// limits. Errors do not reach the caller as exceptions: they are logged and handed to the request.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    auto op = std::make_shared<AssetBundleCreateRequest>();
    MainThread::Post([op, path] {
        try {
            // Set before Complete, so that whoever reacts to the completion finds the bundle in
            // place.
            op->assetBundle = LoadFromFile(path);
            op->Complete();
        } catch (const std::exception& e) {
            Log::Error(e.what());
            op->Fail(e.what());
        }
    });
    return op;
}

// Checks the whole file every time, without using or writing the record, and registers nothing.
// The manifest is copied out before the contents are released.
BundleManifest AssetBundle::Check(const std::string& path, const BundleLimits& limits) {
    return ReadContents(path, limits, false)->manifest;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Loaded();
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // A copy, because each Unload removes its bundle from the list being walked.
    auto bundles = Loaded();
    for (auto& b : bundles)
        b->Unload(unloadAllObjects);
}

const std::string& AssetBundle::Name() const {
    return contents_->manifest.name;
}
const std::string& AssetBundle::FilePath() const {
    return contents_->file;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    return source_->ScenePaths();
}
std::vector<std::string> AssetBundle::GetAllSceneNames() const {
    return source_->SceneNames();
}
const std::vector<std::string>& AssetBundle::GetAllAssetNames() const {
    return contents_->manifest.assets;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    return contents_->assets.count(assetName) > 0;
}

// Each call reads the entry again and returns a new object.
std::shared_ptr<BundleAsset> AssetBundle::LoadAsset(const std::string& assetName) {
    // Tested before the archive is used, since Unload clears that pointer. The names remain
    // available for the message.
    if (!loaded_)
        throw BundleError("Bundle '" + Name() + "' is unloaded: the asset '" + assetName + "' cannot be loaded.");
    if (!Contains(assetName))
        throw BundleError("Bundle '" + Name() + "' has no asset '" + assetName + "'.");
    auto asset = std::make_shared<BundleAsset>(assetName, contents_->zip->Read(assetName));
    // The bundle holds its assets weakly and so does not keep them in memory. Dropping expired
    // entries at each load stops the list from growing without end.
    std::erase_if(loadedAssets_, [](const std::weak_ptr<BundleAsset>& w) { return w.expired(); });
    loadedAssets_.push_back(asset);
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_)
        return;
    // Set first, so that a further call returns at once.
    loaded_ = false;
    SceneManager::RemoveSource(source_);
    // The list may hold the last reference to this bundle; without `self`, erasing it would
    // destroy the object while the lines below still use its members.
    auto self = shared_from_this();
    std::erase(Loaded(), self);
    // Only assets that someone still holds can be locked. Without the flag they are left as they
    // are.
    if (unloadAllLoadedObjects)
        for (auto& w : loadedAssets_)
            if (auto asset = w.lock())
                asset->Unload();
    loadedAssets_.clear();
    // The file closes with the last holder of the contents.
    contents_->zip.reset();
}

} // namespace host
