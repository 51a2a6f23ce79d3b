/*
 * Opens a zip archive, checks its directory and serves entries from it by path. The constructor
 * goes through the entries once, refusing bad ones, and fills the path list, the lookup map and
 * the directory hash. The size queries answer from the map, and Read uses the stored index to
 * unpack an entry from the handle, which stays open until destruction. Read is const but works on
 * that one shared handle, so calls from several threads need a lock.
 */
#include "bundles/ZipArchive.hpp"

#include <sys/stat.h>
#include <zip.h>

#include "bundles/BundleErrors.hpp"
#include "files/CacheKey.hpp"

namespace host {
namespace {

zip_t* Z(void* p) {
    return static_cast<zip_t*>(p);
}

// For a failed zip_open, which leaves a code but no archive to ask. The text is copied before
// zip_error_fini releases it.
std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

bool ZipArchive::IsSafeEntryPath(std::string_view path) {
    // The same rule as cache keys: relative, named segments only.
    return files::IsSafeCacheKey(path);
}

ZipArchive::ZipArchive(const std::string& path, std::string displayName, const BundleLimits& limits)
    : name_(std::move(displayName)), limits_(limits) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        // These codes mean the file could not be found, opened or read; the rest are reported as a
        // fault of its contents.
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw BundleError("Bundle '" + name_ + "' cannot be read: " + ErrorText(code) + ".");
        throw BundleError("Bundle '" + name_ + "' is not a valid zip archive: " + ErrorText(code) + ".");
    }
    zip_ = zip;
    // The destructor does not run when a constructor throws, so the catch below has to release the
    // handle itself.
    try {
        // Directory entries count towards this limit too, although they are skipped later.
        zip_int64_t count = zip_get_num_entries(zip, 0);
        if (count < 0 || static_cast<uint64_t>(count) > limits_.maxEntries)
            throw BundleError("Bundle '" + name_ + "' has more than " + std::to_string(limits_.maxEntries) +
                              " entries.");
        uint64_t total = 0;
        std::string listing; // what DirectoryHash covers
        entries_.reserve(static_cast<size_t>(count));
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
                throw BundleError("Bundle '" + name_ + "' is damaged: entry #" + std::to_string(i) +
                                  " cannot be read.");
            std::string entry = st.name;
            // The slash that marks a directory is cut off for the path check: "art/" is tested as
            // "art", and "../" as "..", which is refused.
            bool directory = !entry.empty() && entry.back() == '/';
            std::string checked = directory ? entry.substr(0, entry.size() - 1) : entry;
            if (!IsSafeEntryPath(checked))
                throw BundleError("Bundle '" + name_ + "' has an entry path that leaves the archive: '" + entry + "'.");
            // With Unix attributes the upper 16 bits are the file mode: 0xA1FF0000 gives 0120777,
            // a link. For other systems those bits have no such meaning, so they are not looked
            // at.
            zip_uint8_t opsys = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes(zip, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX) {
                mode_t mode = attributes >> 16;
                if (S_ISLNK(mode))
                    throw BundleError("Bundle '" + name_ + "' has a link entry, which is refused: '" + entry + "'.");
            }
            if (directory)
                continue;
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                throw BundleError("Bundle '" + name_ + "' has an encrypted entry: '" + entry + "'.");
            if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
                throw BundleError("Bundle '" + name_ + "' has an entry compressed with an unknown method: '" + entry +
                                  "'.");
            if (st.size > limits_.maxEntryBytes)
                throw BundleError("Bundle '" + name_ + "': the entry '" + entry + "' declares " +
                                  std::to_string(st.size) + " bytes, more than the limit of " +
                                  std::to_string(limits_.maxEntryBytes) + ".");
            // The entry's own limit is tested first, so one step adds at most maxEntryBytes before
            // the total is tested again.
            total += st.size;
            if (total > limits_.maxTotalBytes)
                throw BundleError("Bundle '" + name_ + "' declares more than " + std::to_string(limits_.maxTotalBytes) +
                                  " bytes in all.");
            uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size;
            uint32_t crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
            if (!entries_.emplace(entry, Entry{i, st.size, compressed}).second)
                throw BundleError("Bundle '" + name_ + "' has the entry '" + entry + "' twice.");
            // The NUL cannot occur in a path, so it marks where the path ends. An entry "a.txt" of
            // 5 bytes, compressed to 7, with checksum 9 adds "a.txt", a NUL, "5 7 9" and a
            // newline.
            listing += entry;
            listing += '\0';
            listing += std::to_string(st.size) + ' ' + std::to_string(compressed) + ' ' + std::to_string(crc) + '\n';
            paths_.push_back(entry);
        }
        directory_ = Hash128::Of(listing);
    } catch (...) {
        zip_discard(zip);
        zip_ = nullptr;
        throw;
    }
}

ZipArchive::~ZipArchive() {
    if (zip_)
        zip_discard(Z(zip_));
}

bool ZipArchive::Contains(std::string_view path) const {
    return entries_.count(std::string(path)) > 0;
}

uint64_t ZipArchive::DeclaredSize(std::string_view path) const {
    auto it = entries_.find(std::string(path));
    // Zero stands for a missing entry as well as an empty one; Contains tells them apart.
    return it == entries_.end() ? 0 : it->second.size;
}

uint64_t ZipArchive::CompressedSize(std::string_view path) const {
    auto it = entries_.find(std::string(path));
    return it == entries_.end() ? 0 : it->second.compressedSize;
}

std::string ZipArchive::Read(std::string_view path, uint64_t maxBytes) const {
    auto it = entries_.find(std::string(path));
    if (it == entries_.end())
        throw BundleError("Bundle '" + name_ + "' has no entry '" + std::string(path) + "'.");
    // A nonzero maxBytes can only tighten the limit in effect, as the constructor has already
    // refused entries above maxEntryBytes. The test comes before the buffer is allocated.
    uint64_t limit = maxBytes ? maxBytes : limits_.maxEntryBytes;
    uint64_t size = it->second.size;
    if (size > limit)
        throw BundleError("Bundle '" + name_ + "': the entry '" + std::string(path) + "' declares " +
                          std::to_string(size) + " bytes, more than the limit of " + std::to_string(limit) + ".");
    zip_file_t* file = zip_fopen_index(Z(zip_), it->second.index, 0);
    if (!file)
        throw BundleError("Bundle '" + name_ + "' is damaged: the entry '" + std::string(path) +
                          "' cannot be opened: " + zip_strerror(Z(zip_)) + ".");
    std::string data(static_cast<size_t>(size), '\0');
    uint64_t got = 0;
    std::string fault;
    // zip_fread may return less than asked, so it is called until the declared size is reached.
    // Data that stops at 6 of 10 bytes gives n == 0 and is reported as a fault. An empty entry
    // skips the loop but still gets the closing read below.
    while (got < size) {
        zip_int64_t n = zip_fread(file, data.data() + got, size - got);
        if (n < 0) {
            fault = zip_file_strerror(file);
            break;
        }
        if (n == 0) {
            fault = "it ends after " + std::to_string(got) + " of its " + std::to_string(size) + " bytes";
            break;
        }
        got += static_cast<uint64_t>(n);
    }
    if (fault.empty()) {
        // The end must come now: this read also makes the checksum be checked.
        char extra;
        zip_int64_t n = zip_fread(file, &extra, 1);
        if (n < 0)
            fault = zip_file_strerror(file);
        else if (n > 0)
            fault = "it holds more than its declared " + std::to_string(size) + " bytes";
    }
    // The fault's text is already a copy, so the entry can be closed before the throw.
    zip_fclose(file);
    if (!fault.empty())
        throw BundleError("Bundle '" + name_ + "' is damaged: the entry '" + std::string(path) + "': " + fault + ".");
    return data;
}

} // namespace host
