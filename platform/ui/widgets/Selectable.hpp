#pragma once
#include "input/EventInterfaces.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// Base of the controls a pointer operates. It is interactable when its own flag is set and every canvas
// group above allows interaction; it tracks whether a pointer is over it and whether it is held down.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    void Fields(FieldVisitor& v) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsPointerInside() const { return inside_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
};

} // namespace host
