#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace host {

// The ids of a scene file's objects and components, each with a slot of the caller's. Ids that lie close
// together (the usual case: counted up from 1) are looked up in a table indexed by id, so that building
// and looking up cost the same for every object whatever the file's size; scattered ids fall back to a
// sorted list.
class SceneIds {
public:
    static constexpr uint32_t None = UINT32_MAX;

    // Takes the (id, slot) pairs. When an id repeats, its first slot in the given order is kept for the
    // table and Repeated() tells.
    void Build(std::vector<std::pair<int64_t, uint32_t>> entries);
    bool Repeated() const { return repeated_; }
    // The id's slot; None when no entry has it.
    uint32_t Find(int64_t id) const;

private:
    int64_t base_ = 0;
    std::vector<uint32_t> table_;                      // by id - base_
    std::vector<std::pair<int64_t, uint32_t>> sorted_; // scattered ids
    bool repeated_ = false;
};

} // namespace host
