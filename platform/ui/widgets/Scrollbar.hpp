#pragma once
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// A scrollbar's state: where its handle sits (`value`, 0 to 1 along its direction) and how much of the track
// the handle covers (`size`, 0 to 1). A change of the value raises `onValueChanged`; a scroll view keeps it in
// step with its content without raising it.
class Scrollbar : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;

    void Fields(FieldVisitor& v) override;

    float Value() const { return value_; }
    // Clamped to 0..1; raises the event when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return size_; }
    void SetSize(float s);

private:
    float value_ = 0;
    float size_ = 0.2f;
};

} // namespace host

HOST_ENUM_NAMES(host::Scrollbar::Direction, {host::Scrollbar::Direction::LeftToRight, "LeftToRight"},
                {host::Scrollbar::Direction::RightToLeft, "RightToLeft"},
                {host::Scrollbar::Direction::BottomToTop, "BottomToTop"},
                {host::Scrollbar::Direction::TopToBottom, "TopToBottom"});
