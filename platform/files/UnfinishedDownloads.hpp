#pragma once
#include <cstddef>
#include <string>

namespace host {

// Downloads to a file go to a temporary file beside it, named by the file's name, this suffix and six
// letters or digits; only a complete transfer renames it onto the file. A process killed during a transfer
// leaves its temporary file behind.
inline constexpr const char* UnfinishedDownloadSuffix = ".part-";

// Removes, in the folder and every folder below it (links are not followed), what killed transfers left:
// the files and links named like a temporary download file. The number removed.
size_t RemoveUnfinishedDownloads(const std::string& folder);

} // namespace host
