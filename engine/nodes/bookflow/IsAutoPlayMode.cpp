/*
 * Reads the preference anew at each call, so a change counts from the next perform. A stored value
 * other than 1 is off.
 */
#include "engine/nodes/bookflow/IsAutoPlayMode.hpp"

#include "engine/session/PrefsKeys.hpp"
#include "prefs/Prefs.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Wendle::Engine {

bool IsAutoPlayMode::IsOn() {
    return host::Prefs::GetInt(PrefsKeys::AutoPlayKey, 0) == 1;
}

HOST_REGISTER_COMPONENT(IsAutoPlayMode, "Wendle.Engine.IsAutoPlayMode");

} // namespace Wendle::Engine
