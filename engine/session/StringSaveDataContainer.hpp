#pragma once
#include <string>

#include "engine/session/BaseSaveDataContainer.hpp"

namespace Wendle::Engine {

// Saved strings by key.
class StringSaveDataContainer : public BaseSaveDataContainer<std::string> {};

} // namespace Wendle::Engine
