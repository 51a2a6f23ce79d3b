#pragma once
#include "event/Event.hpp"
#include "ui/widgets/Selectable.hpp"

namespace host {

// Raises `onClick` when clicked while active, enabled and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks it from code, with the same conditions.
    void Press();
};

} // namespace host
