#pragma once
#include "objects/Component.hpp"

namespace host {

// Marks the object that hears the scene's sound. Nothing is played to a device, so it only has to exist.
class AudioListener : public Component {};

} // namespace host
