#include "PathPattern.hpp"

#include <string>
#include <vector>

#include "objects/SceneObject.hpp"
#include "objects/World.hpp"

namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return names;
        start = slash + 1;
    }
}

// Matches the names of a path against the pattern's names, `**` as any number of names: one row of a table
// over the pattern per name, so that a pattern of many `**` costs no more than its length times the path's.
bool PathMatches(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& path) {
    const size_t n = pattern.size();
    std::vector<char> row(n + 1, 0), next(n + 1, 0);
    row[0] = 1;
    for (size_t j = 0; j < n && pattern[j] == "**"; ++j)
        row[j + 1] = 1;
    for (std::string_view name : path) {
        next.assign(n + 1, 0);
        for (size_t j = 0; j < n; ++j) {
            if (pattern[j] == "**")
                next[j + 1] = next[j] || row[j + 1] || row[j];
            else
                next[j + 1] = row[j] && NameMatches(pattern[j], name);
        }
        row.swap(next);
    }
    return row[n] != 0;
}

} // namespace

// The usual single-backtrack wildcard match: at most the pattern's length times the name's.
bool NameMatches(std::string_view pattern, std::string_view name) {
    size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
    while (s < name.size()) {
        if (p < pattern.size() && pattern[p] != '*' && pattern[p] == name[s]) {
            ++p;
            ++s;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

host::SceneObject* FindObjectByPattern(std::string_view pattern) {
    auto& world = host::World::Current();
    if (pattern.find('*') == std::string_view::npos)
        return world.FindObject(pattern);
    const auto names = Split(pattern);
    const bool nameOnly = names.size() == 1;
    host::SceneObject* found = nullptr;
    std::vector<std::string_view> path;
    world.ForEachObject(
        [&](host::SceneObject& o) {
            // A single name, like the world's search by name, is looked for at any depth.
            if (nameOnly) {
                if (NameMatches(pattern, o.Name()) && o.ActiveInHierarchy())
                    found = &o;
                return found == nullptr;
            }
            path.clear();
            for (const host::SceneObject* at = &o; at; at = at->Parent())
                path.push_back(at->Name());
            std::vector<std::string_view> fromRoot(path.rbegin(), path.rend());
            if (o.ActiveInHierarchy() && PathMatches(names, fromRoot))
                found = &o;
            return found == nullptr;
        },
        false);
    return found;
}
