#pragma once
#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "ui/widgets/Selectable.hpp"

namespace host {

class ToggleGroup;

// An on/off control. A click flips it; `onValueChanged` is raised only when the value really changes.
// In a group, turning one on turns the others off, and one that is on cannot be clicked off unless the
// group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    void Fields(FieldVisitor& v) override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Ref<ToggleGroup> Group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace host
