#pragma once
#include <cstdint>
#include <string>

namespace host::files {

// The one rule for a file that a title names by path in its folder (audio clips, mixer files, animator
// controllers, timelines): the path is relative, has no "." or ".." part, goes through no link, and ends at
// a regular file inside the folder within `maxBytes`. The opened file's own location is checked too, so a
// folder swapped for a link while it is read cannot lead out.
struct TitleAsset {
    enum class Status { Read, Missing, NotRelative, Outside, ThroughLink, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string content;
    // The end of a sentence naming the asset: "leads out of the title's folder", "goes through a link",
    // "was not found", ...; empty when it was read.
    std::string reason;
    explicit operator bool() const { return status == Status::Read; }
};

TitleAsset ReadTitleAsset(const std::string& folder, const std::string& path, uint64_t maxBytes);

} // namespace host::files
