#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace host {

// The named layers that objects are drawn in, and masks of them. The layers are fixed: "Default", "UI",
// "Ignore Raycast" (index 2: pointer hit tests, of interface graphics and of colliders, pass through its
// objects), and "Image Effects" and "Image Effects 1" to "Image Effects 8" (one per image-effect camera).
class Layers {
public:
    static constexpr int Count = 32;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycast = 2;
    // The layer's index, or -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an index without a name.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

} // namespace host
