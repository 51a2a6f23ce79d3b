#pragma once
#include <cstdint>

#include "engine/session/BaseSaveDataContainer.hpp"

namespace Wendle::Engine {

// Saved 32-bit integers by key.
class IntSaveDataContainer : public BaseSaveDataContainer<int32_t> {};

} // namespace Wendle::Engine
