/*
 * Checks a key one segment at a time, without touching the disk.
 */
#include "files/CacheKey.hpp"

namespace host::files {

bool IsSafeCacheKey(std::string_view key) {
    if (key.empty() || key.front() == '/')
        return false;
    for (char c : key)
        if (c == '\\' || c == '\0')
            return false;
    size_t start = 0;
    // The <= catches a trailing slash: for "a/" start reaches 2, the size, and the empty last
    // segment is refused.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos)
            end = key.size();
        std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace host::files
