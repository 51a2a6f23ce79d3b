/*
 * Declares an action that holds a list of bodies and one mode for all of them, both exposed
 * through Fields, so freezing and unfreezing the same bodies takes two nodes or a change of `mode`
 * in between.
 */
#pragma once
#include <vector>

#include "engine/graph/Action.hpp"
#include "physics2d/Rigidbody2D.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

// Puts its 2D rigid bodies to sleep, or wakes them up.
class FreezePhysics2DAction : public Action {
public:
    WENDLE_NODE_INFO("Freeze Physics", "Physics", true)

    enum class Mode { Freeze = 0, Unfreeze = 1 };

    std::vector<host::Ref<host::Rigidbody2D>> elements;
    Mode mode = Mode::Freeze;

    void Perform() override;
    std::string ToString() const override;
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine

// ToString takes the first word of its text from these names through EnumToString.
HOST_ENUM_NAMES(Wendle::Engine::FreezePhysics2DAction::Mode,
                {Wendle::Engine::FreezePhysics2DAction::Mode::Freeze, "Freeze"},
                {Wendle::Engine::FreezePhysics2DAction::Mode::Unfreeze, "Unfreeze"});
