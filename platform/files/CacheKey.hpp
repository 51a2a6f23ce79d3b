#pragma once
#include <string_view>

namespace host::files {

// True when `key` names a folder inside a cache root: not empty, relative, '/'-separated segments none of
// which is empty, "." or "..", and no '\' or NUL. Content-cache keys and bundle names both pass this rule,
// so that no outside name reaches a file or folder beyond its cache.
bool IsSafeCacheKey(std::string_view key);

} // namespace host::files
