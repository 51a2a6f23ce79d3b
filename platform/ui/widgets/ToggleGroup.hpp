#pragma once
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

class Toggle;

// At most one of its toggles is on. Without `allowSwitchOff` one always is once the group has started:
// the first enabled toggle is turned on when none is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Fields(FieldVisitor& v) override;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;

    // Called by toggles.
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    void NotifyToggleOn(Toggle& t, bool notify = true);
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace host
