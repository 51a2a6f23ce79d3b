#pragma once
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "tasks/FrameTask.hpp"

namespace Wendle::Engine {

class InteractiveElement;

// Switches the "Touch Input" nodes of its own object on or off one frame after it runs: all of them, or
// with `filterOnLabel` set only those whose label equals it. Its chain goes on at once.
class TouchInputSwitchAction : public Action {
public:
    std::string filterOnLabel;
    // The "Touch Input" nodes of this object, found when the action is created.
    std::vector<host::Ref<InteractiveElement>> touchInputActions;

    void Perform() override;
    BookMetadata::EngineVersion GetMinimumVersion() const override;
    void Fields(host::FieldVisitor& v) override;

protected:
    explicit TouchInputSwitchAction(bool enable) : enable_(enable) {}
    void Awake() override;
    std::string Described(const char* verb) const;

private:
    host::FrameTask Switch();
    bool enable_;
};

// Switches touch input off: "Disable Touch Input".
class DisableTouchInputAction : public TouchInputSwitchAction {
public:
    WENDLE_NODE_INFO("Disable Touch Input", "Device", false)
    DisableTouchInputAction() : TouchInputSwitchAction(false) {}
    std::string ToString() const override { return Described("Disable"); }
};

// Switches touch input on: "Enable Touch Input".
class EnableTouchInputAction : public TouchInputSwitchAction {
public:
    WENDLE_NODE_INFO("Enable Touch Input", "Device", false)
    EnableTouchInputAction() : TouchInputSwitchAction(true) {}
    std::string ToString() const override { return Described("Enable"); }
};

} // namespace Wendle::Engine
