/*
 * Maps layer names to bit positions and back by way of one fixed table, and builds masks from
 * names.
 */
#include "render/Layers.hpp"

#include <array>

namespace host {

namespace {
// A name's position is its layer index. Reordering changes the meaning of existing masks, and
// "Ignore Raycast" must stay at position 2 to match IgnoreRaycast.
constexpr std::array<std::string_view, 12> kNames = {"Default",         "UI",
                                                     "Ignore Raycast",  "Image Effects",
                                                     "Image Effects 1", "Image Effects 2",
                                                     "Image Effects 3", "Image Effects 4",
                                                     "Image Effects 5", "Image Effects 6",
                                                     "Image Effects 7", "Image Effects 8"};
}

int Layers::NameToLayer(std::string_view name) {
    // Names match exactly, including case.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < static_cast<int>(kNames.size()) ? std::string(kNames[layer]) : std::string();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0)
            mask |= 1u << layer;
    // "Default" and "UI" give 1 | 2 = 3; repeating a name changes nothing.
    return mask;
}

} // namespace host
