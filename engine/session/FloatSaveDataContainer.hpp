#pragma once
#include "engine/session/BaseSaveDataContainer.hpp"

namespace Wendle::Engine {

// Saved 32-bit floats by key.
class FloatSaveDataContainer : public BaseSaveDataContainer<float> {};

} // namespace Wendle::Engine
