/*
 * Maps each Handle to its object through one table of slots shared by the whole program.
 * Constructing an Object registers it and its destructor releases the slot. MarkDestroyed can come
 * between the two, so lookups fail while the memory still exists.
 */
#include "objects/Object.hpp"

#include <vector>

namespace host {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used: a default Handle is empty
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};
// Built on first use, so objects constructed during static initialisation find it ready.
Table& T() {
    static Table table;
    return table;
}
} // namespace

Object::Object() : handle_(ObjectTable::Register(this)) {}
Object::~Object() {
    ObjectTable::Release(handle_);
}
bool Object::IsAlive() const {
    return ObjectTable::IsAlive(handle_);
}

Handle ObjectTable::Register(Object* object) {
    auto& t = T();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken only after the push_back above, which may move the slots.
    auto& s = t.slots[slot];
    s.object = object;
    s.alive = true;
    ++t.live;
    return Handle{slot, s.generation};
}

void ObjectTable::MarkDestroyed(Handle h) {
    auto& t = T();
    if (h.slot == 0 || h.slot >= t.slots.size())
        return;
    auto& s = t.slots[h.slot];
    if (s.generation == h.generation && s.alive) {
        s.alive = false;
        --t.live;
    }
}

void ObjectTable::Release(Handle h) {
    auto& t = T();
    if (h.slot == 0 || h.slot >= t.slots.size())
        return;
    auto& s = t.slots[h.slot];
    // A second Release of the same handle stops here, so no slot is freed twice.
    if (s.generation != h.generation)
        return;
    // MarkDestroyed may have counted this object out already.
    if (s.alive)
        --t.live;
    s.alive = false;
    s.object = nullptr;
    // After slot 3, generation 1 is released, its next occupant gets {3, 2}, which an old {3, 1}
    // never matches.
    ++s.generation;
    t.freeSlots.push_back(h.slot);
}

bool ObjectTable::IsAlive(Handle h) {
    auto& t = T();
    if (h.slot == 0 || h.slot >= t.slots.size())
        return false;
    auto& s = t.slots[h.slot];
    return s.generation == h.generation && s.alive;
}

Object* ObjectTable::Lookup(Handle h) {
    return IsAlive(h) ? T().slots[h.slot].object : nullptr;
}
size_t ObjectTable::LiveCount() {
    return T().live;
}

} // namespace host
