/*
 * Maps the ids of a scene file to slots. Build picks one of two forms by how closely the ids lie:
 * a table indexed by id minus the lowest id, or a list sorted for binary search. Find uses the
 * form that was filled and gives None for an unknown id. Both forms keep the first slot of a
 * repeated id.
 */
#include "scenes/SceneIds.hpp"

#include <algorithm>

namespace host {

void SceneIds::Build(std::vector<std::pair<int64_t, uint32_t>> entries) {
    table_.clear();
    sorted_.clear();
    repeated_ = false;
    if (entries.empty())
        return;
    auto [low, high] = std::minmax_element(entries.begin(), entries.end(),
                                           [](const auto& a, const auto& b) { return a.first < b.first; });
    base_ = low->first;
    // The span in unsigned arithmetic: ids may lie anywhere in the int64 range.
    const uint64_t span = static_cast<uint64_t>(high->first) - static_cast<uint64_t>(low->first);
    // Ids 10, 11 and 14 span 4, below 4 * 3 + 64 = 76, so a table of 5 places serves. Ids 1 and
    // 1000000 go to the sorted list.
    if (span < 4 * static_cast<uint64_t>(entries.size()) + 64) {
        table_.assign(static_cast<size_t>(span) + 1, None);
        for (auto& [id, slot] : entries) {
            uint32_t& at = table_[static_cast<size_t>(static_cast<uint64_t>(id) - static_cast<uint64_t>(base_))];
            if (at == None)
                at = slot;
            else
                repeated_ = true;
        }
        return;
    }
    // A stable sort keeps the first of a repeated id first.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    repeated_ = std::adjacent_find(entries.begin(), entries.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }) != entries.end();
    sorted_ = std::move(entries);
}

uint32_t SceneIds::Find(int64_t id) const {
    if (!table_.empty()) {
        // An id below base_ wraps round to a huge number, so one comparison rejects both sides.
        const uint64_t at = static_cast<uint64_t>(id) - static_cast<uint64_t>(base_);
        return at < table_.size() ? table_[static_cast<size_t>(at)] : None;
    }
    auto it =
        std::lower_bound(sorted_.begin(), sorted_.end(), id, [](const auto& e, int64_t v) { return e.first < v; });
    return it != sorted_.end() && it->first == id ? it->second : None;
}

} // namespace host
