/*
 * Turns a folder on disk into one zip bundle. Pack gets the manifest from ManifestOf, which walks
 * the folder through FilesOf and splits the paths into scenes and assets. It then loads the listed
 * files into memory, writes them with the manifest's text to a temporary archive, has AssetBundle
 * check that archive and renames it onto the target. The order matters: an existing bundle is not
 * touched until the new one has passed its check.
 */
#include "bundles/BundlePacker.hpp"

#include <algorithm>
#include <filesystem>
#include <zip.h>

#include "bundles/AssetBundle.hpp"
#include "bundles/BundleErrors.hpp"
#include "bundles/ZipArchive.hpp"
#include "files/CacheKey.hpp"
#include "files/Files.hpp"
#include "files/StoredFile.hpp"
#include "text/Text.hpp"
#include "json/Utf8.hpp"

namespace fs = std::filesystem;

namespace host {
namespace {

// 1980-01-01 00:00:00, the first time a zip entry can hold: the same in every time zone.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// The folder's files as entry paths, sorted; refuses what cannot be packed.
std::vector<std::string> FilesOf(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        throw BundleError("'" + folder + "' is not a folder.");
    std::vector<std::string> out;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    // A failed step sets ec and ends the loop; the test after it throws, so a partly read folder
    // is not returned as a full list.
    for (; !ec && it != end; it.increment(ec)) {
        std::string rel = it->path().lexically_relative(folder).generic_string();
        std::string leaf = it->path().filename().string();
        // An entry's name is UTF-8 text in the archive and in the manifest.
        if (!IsValidUtf8(rel))
            throw BundleError("'" + folder + "' holds '" + QuoteForMessage(rel, 200) +
                              "', whose name is not UTF-8 text; rename it to pack the folder.");
        auto status = it->symlink_status(ec);
        if (fs::is_symlink(status))
            throw BundleError("'" + folder + "' holds the link '" + rel + "'; links are not packed.");
        // Folders meet this test before they are skipped below, so one named ".cache" stops the
        // packing even if it is empty.
        if (!leaf.empty() && leaf[0] == '.')
            throw BundleError("'" + folder + "' holds the hidden file '" + rel + "'; hidden files are not packed.");
        if (fs::is_directory(status))
            continue;
        if (!fs::is_regular_file(status))
            throw BundleError("'" + folder + "' holds '" + rel + "', which is not a regular file.");
        if (!ZipArchive::IsSafeEntryPath(rel))
            throw BundleError("'" + folder + "' holds '" + rel + "', whose path cannot be an entry path.");
        out.push_back(rel);
    }
    if (ec)
        throw BundleError("'" + folder + "' cannot be read: " + ec.message() + ".");
    // Directory iteration has no defined order; without the sort, the manifest could differ
    // between two machines.
    std::sort(out.begin(), out.end());
    return out;
}

std::string ZipError(zip_t* zip) {
    return zip_error_strerror(zip_get_error(zip));
}

} // namespace

BundleManifest BundlePacker::ManifestOf(const std::string& folder) {
    BundleManifest m;
    // A trailing slash leaves the last component empty: "games/lantern-walk/" has no filename, so
    // the name comes from the parent path "games/lantern-walk" and is "lantern-walk".
    m.name = fs::path(folder).lexically_normal().filename().string();
    if (m.name.empty())
        m.name = fs::path(folder).lexically_normal().parent_path().filename().string();
    if (!IsValidUtf8(m.name) || !files::IsSafeCacheKey(m.name))
        throw BundleError("'" + QuoteForMessage(folder, 200) +
                          "' cannot name a bundle: the folder's name must be UTF-8 text other than '.' and '..'.");
    for (auto& file : FilesOf(folder)) {
        // The paths are relative to the folder, so this matches at its top level only;
        // "art/manifest.json" is packed as an asset.
        if (file == BundleManifest::EntryPath)
            throw BundleError("'" + folder + "' holds a file named '" + file + "', the name of the bundle's manifest.");
        if (text::EndsWith(file, BundleManifest::SceneSuffix))
            m.scenes.push_back(file);
        else
            m.assets.push_back(file);
    }
    // Matches a main scene at the top level, not "levels/Main.scene.json". The rotation moves it
    // to the front and keeps the order of the others: A, Main, Z becomes Main, A, Z.
    auto main = std::find(m.scenes.begin(), m.scenes.end(), "Main.scene.json");
    if (main != m.scenes.end())
        std::rotate(m.scenes.begin(), main, main + 1);
    return m;
}

BundleManifest BundlePacker::Pack(const std::string& folder, const std::string& bundlePath) {
    BundleManifest m = ManifestOf(folder);
    std::vector<std::pair<std::string, std::string>> entries; // path, bytes
    entries.emplace_back(BundleManifest::EntryPath, m.ToText());
    // A copy is sorted, so the archive goes by path alone while the manifest keeps the main scene
    // first.
    std::vector<std::string> files = m.scenes;
    files.insert(files.end(), m.assets.begin(), m.assets.end());
    std::sort(files.begin(), files.end());
    const BundleLimits limits;
    for (auto& file : files) {
        auto stored = files::ReadStored((fs::path(folder) / file).string(), limits.maxEntryBytes);
        if (!stored)
            throw BundleError("'" + folder + "/" + file + "' " +
                              (stored.reason.empty() ? std::string("cannot be read") : stored.reason) + ".");
        entries.emplace_back(file, std::move(stored.content));
    }

    std::error_code ec;
    fs::path target(bundlePath);
    // The bundle replaces a file, never a folder (or what a link points to).
    if (auto kind = fs::symlink_status(target, ec).type();
        kind != fs::file_type::not_found && kind != fs::file_type::regular)
        throw BundleError("Cannot store '" + bundlePath +
                          "': " + (kind == fs::file_type::directory ? "it is a folder" : "it is not a regular file") +
                          "; name a bundle file.");
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string temp = files::FreeNameBeside(bundlePath, ".packing");
    int code = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BundleError("Cannot write '" + temp + "': " + text + ".");
    }
    for (auto& [path, bytes] : entries) {
        // The source points into `entries` without copying (the last argument, 0, leaves the bytes
        // ours), and libzip reads them in zip_close. `entries` must therefore stay alive and
        // unchanged until then. Once zip_file_add succeeds the archive owns the source; on failure
        // it is still ours to free.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            std::string why = ZipError(zip);
            zip_discard(zip);
            throw BundleError("Cannot add '" + path + "' to '" + bundlePath + "': " + why + ".");
        }
        zip_file_set_dostime(zip, index, kDosTime, kDosDate, 0);
        // The Unix mode sits in the upper 16 bits: 0100644, a regular file, becomes 0x81A40000.
        // ZipArchive shifts it back down to tell links from files.
        zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
        zip_set_file_compression(zip, index, ZIP_CM_DEFLATE, 9);
    }
    // Compression and writing happen here. A failed close leaves the archive open, so it must
    // still be discarded.
    if (zip_close(zip) != 0) {
        std::string why = ZipError(zip);
        zip_discard(zip);
        fs::remove(temp, ec);
        throw BundleError("Cannot write '" + bundlePath + "': " + why + ".");
    }
    try {
        AssetBundle::Check(temp);
    } catch (const BundleError& e) {
        fs::remove(temp, ec);
        throw BundleError("'" + folder + "' does not make a bundle that loads: " + e.what());
    }
    fs::rename(temp, bundlePath, ec);
    if (ec) {
        // The remove below overwrites ec, so the rename's message is copied first.
        std::string why = ec.message();
        fs::remove(temp, ec);
        throw BundleError("Cannot store '" + bundlePath + "': " + why + ".");
    }
    return m;
}

} // namespace host
