/*
 * Reads a file that a title names by path, turning each refusal into a status and the end of a
 * sentence. The text of the path is checked first, then its steps on disk are checked for links,
 * and only then does ReadInside fetch the content, its outcome mapped onto the statuses here.
 */
#include "files/TitleAsset.hpp"

#include <filesystem>
#include <sys/stat.h>

#include "files/Files.hpp"

namespace host::files {
namespace {

TitleAsset Refused(TitleAsset::Status status, std::string reason) {
    TitleAsset asset;
    asset.status = status;
    asset.reason = std::move(reason);
    return asset;
}

} // namespace

TitleAsset ReadTitleAsset(const std::string& folder, const std::string& path, uint64_t maxBytes) {
    using Status = TitleAsset::Status;
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return Refused(Status::NotRelative, "is not a relative asset path");
    // Whole parts are compared, so "a/../b" is refused although it would stay inside, while a name
    // like "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return Refused(Status::Outside, "leads out of the title's folder");
    if (folder.empty())
        return Refused(Status::Missing, "was not found");
    std::filesystem::path walked(folder);
    // Each prefix is tested in turn: "clips/a.wav" checks folder/clips, then folder/clips/a.wav. A
    // failing lstat is passed over, leaving ReadInside to report the missing file.
    for (const auto& part : std::filesystem::path(path)) {
        walked /= part;
        struct stat st {};
        if (::lstat(walked.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return Refused(Status::ThroughLink, "goes through a link");
    }
    auto read = ReadInside(folder, path, maxBytes);
    switch (read.status) {
    case InsideRead::Status::Read: {
        TitleAsset asset;
        asset.status = Status::Read;
        asset.content = std::move(read.content);
        return asset;
    }
    case InsideRead::Status::Outside:
        return Refused(Status::Outside, "leads out of the title's folder");
    case InsideRead::Status::TooLarge:
        return Refused(Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    case InsideRead::Status::Unreadable:
        return Refused(Status::Unreadable, "cannot be read");
    case InsideRead::Status::Missing:
        break;
    }
    return Refused(Status::Missing, "was not found");
}

} // namespace host::files
