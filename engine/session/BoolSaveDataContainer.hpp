#pragma once
#include "engine/session/BaseSaveDataContainer.hpp"

namespace Wendle::Engine {

// Saved booleans by key.
class BoolSaveDataContainer : public BaseSaveDataContainer<bool> {};

} // namespace Wendle::Engine
