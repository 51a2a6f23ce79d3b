#pragma once
#include <map>
#include <vector>

#include "event/Event.hpp"
#include "input/PointerEventData.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

// Turns the host's touches into pointer events, once a frame in the input phase. Each finger is one
// pointer (the mouse is finger 0). A press goes to the first handler of "down" (else of "click") above
// the topmost hit; moving past `pixelDragThreshold` pixels from the press point begins a drag on the
// first drag handler above the hit, which gets drag events while the finger moves and an end-drag on
// release; a drag cancels the click. A release over the pressed handler clicks it. Enter and exit
// follow the objects under the finger. Only the first enabled event system processes input; disabling
// it ends its pointers (up, end-drag and exit, no click). A turn of the mouse wheel goes to the first scroll
// handler above the topmost hit under the mouse.
class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;

    void Fields(FieldVisitor& v) override;

    static EventSystem* Current();
    // Every hit under a screen point, topmost first: higher sorting order, then the later-enabled root
    // canvas, then later in drawing order, then nearer.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The pointer of a finger while it is down, or nullptr.
    const PointerEventData* Pointer(int fingerId) const;

    void Process();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessTouches();
    void ProcessScroll();
    void EndPointers();
    void Press(PointerEventData& data, SceneObject* current);
    void Release(PointerEventData& data, SceneObject* current, bool canceled);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, SceneObject* current);
    void EndPointer(PointerEventData& data);

    std::map<int, PointerEventData> pointers_;
    // While Process runs, a disable (from a handler) ends the pointers only after the current event.
    bool processing_ = false;
    bool endPointers_ = false;
    std::map<int, std::vector<Ref<SceneObject>>> hovered_;
    EventToken hook_;
};

} // namespace host
