/*
 * Runs one input step per frame: a hook in the input phase calls Process on the current system,
 * which handles touches and then the wheel. A touch is hit tested by RaycastAll, and its front hit
 * drives Press, EnterExit, Drag or Release, which deliver events through ExecuteEvents. Each
 * finger keeps its press and drag state in pointers_ and the chain of objects it is over in
 * hovered_, both keyed by finger id, until it lifts. Handlers may disable the system in the middle
 * of an event, so OnDisable then only sets a flag, and the pointers end once the touch loop has
 * unwound.
 */
#include "ui/events/EventSystem.hpp"

#include <algorithm>

#include "input/EventInterfaces.hpp"
#include "input/Input.hpp"
#include "input/PointerHitTest.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/Runtime.hpp"
#include "time/Clock.hpp"
#include "ui/Canvas.hpp"
#include "ui/UiState.hpp"
#include "ui/events/ExecuteEvents.hpp"
#include "ui/events/GraphicRaycaster.hpp"

namespace host {

HOST_REGISTER_COMPONENT(EventSystem, "Host.EventSystem");

namespace {
// A point on an interface object touches no collider.
const bool g_interfaceHitInstalled = PointerHitTest::InstallInterfaceHit(
    [](Vector2 screenPoint) { return !EventSystem::RaycastAll(screenPoint).empty(); });
} // namespace

void EventSystem::Fields(FieldVisitor& v) {
    v.Field("pixelDragThreshold", pixelDragThreshold);
}

// Drag squares the threshold, so a negative value would act like its positive twin: -10 would
// behave as 10. It is replaced here instead, before input is processed.
void EventSystem::Awake() {
    if (pixelDragThreshold < 0) {
        Log::Error("EventSystem on '" + GetObject().Name() +
                   "': 'pixelDragThreshold' must not be negative; 10 is used.");
        pixelDragThreshold = 10;
    }
}

// Joins the end of the enabled list, so a system that is disabled and enabled again queues behind
// the others.
void EventSystem::OnEnable() {
    auto* s = ui::UiState::Get();
    if (!s)
        return;
    ui::AddOnce(s->eventSystems, *this);
    Input::EnsureInstalled();
    Ref<EventSystem> self(this);
    // A system that is not current keeps its hook but does nothing in it, so it can take over as
    // soon as the one before it is disabled. The hook holds a Ref rather than a bare pointer, so
    // it finds null if the component is gone.
    hook_ = Runtime::Current().AddHook(FramePhase::Input, [self] {
        if (auto* es = self.Get(); es && es == Current())
            World::Guard(*es, "Process", [es] { es->Process(); });
    });
}

// Leaves the list before the pointers end, so handlers run by EndPointers no longer find this
// system through Current.
void EventSystem::OnDisable() {
    if (Runtime::Exists())
        Runtime::Current().RemoveHook(FramePhase::Input, hook_);
    if (auto* s = ui::UiState::Get())
        ui::RemoveFrom(s->eventSystems, *this);
    // A handler called from Process got here, and its callers still hold a reference into
    // pointers_. Clearing the map now would leave that reference dangling, so Process does it at
    // its end. The flag stays set even if the system is enabled again in the same frame.
    if (processing_) {
        endPointers_ = true;
        return;
    }
    EndPointers();
}

void EventSystem::EndPointers() {
    endPointers_ = false;
    // The map is moved out first, so handlers that run during the loop see no live pointers
    // through Pointer and cannot disturb the iteration. hovered_ must stay filled until the loop
    // is done, because EndPointer reads it to send the exits.
    auto pointers = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, data] : pointers)
        EndPointer(data);
    hovered_.clear();
}

// The list is in enable order, so the oldest entry that is still active wins. Null means there is
// no interface state or no active system.
EventSystem* EventSystem::Current() {
    auto* s = ui::UiState::Get();
    if (!s)
        return nullptr;
    for (auto& e : s->eventSystems)
        if (auto* live = e.Get(); live && live->IsActiveAndEnabled())
            return live;
    return nullptr;
}

const PointerEventData* EventSystem::Pointer(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    auto* s = ui::UiState::Get();
    if (!s)
        return results;
    // Walks a copy, so a change to the enabled list during a hit test cannot invalidate the loop.
    auto raycasters = s->raycasters;
    for (auto& r : raycasters)
        if (auto* live = r.Get(); live && live->IsActiveAndEnabled())
            live->Raycast(screenPoint, results);
    // The enable order of root canvases decides between canvases of one sorting order.
    for (auto& hit : results) {
        // A hit tester may sit on a nested canvas, so the order is taken from its root canvas: the
        // index in the enabled list, where a higher index means enabled later.
        auto* canvas = hit.module ? hit.module->GetObject().GetComponent<Canvas>() : nullptr;
        const Canvas* root = canvas ? &canvas->RootCanvas() : nullptr;
        for (size_t i = 0; i < s->canvases.size(); ++i)
            if (s->canvases[i].Get() == root)
                hit.canvasOrder = static_cast<int>(i);
    }
    // Depth is compared only after the root canvas order, because each root canvas numbers its
    // graphics from 0. The sort is stable, so full ties keep the order in which the hit testers
    // added them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        if (a.canvasOrder != b.canvasOrder)
            return a.canvasOrder > b.canvasOrder;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.distance < b.distance;
    });
    return results;
}

// processing_ covers both steps, so a disable from a touch or scroll handler is deferred alike. A
// system switched off by a touch handler skips the wheel for this frame.
void EventSystem::Process() {
    processing_ = true;
    ProcessTouches();
    if (!endPointers_ && IsActiveAndEnabled())
        ProcessScroll();
    processing_ = false;
    if (endPointers_)
        EndPointers();
}

void EventSystem::ProcessTouches() {
    std::vector<Touch> touches = Input::Touches();
    for (const Touch& t : touches) {
        if (endPointers_ || !IsActiveAndEnabled())
            return; // turned off by a handler: the rest of this frame's touches go nowhere
        bool began = t.phase == TouchPhase::Began;
        if (!began && !pointers_.count(t.fingerId))
            continue; // a finger that went down while this system was off
        // Creates the entry when the finger goes down and finds it again in later frames.
        // References into a std::map survive inserts and erases of other keys, so data stays valid
        // while handlers run.
        PointerEventData& data = pointers_[t.fingerId];
        data.pointerId = t.fingerId;
        data.delta = began ? Vector2{} : t.deltaPosition;
        data.position = t.position;
        auto hits = RaycastAll(t.position);
        // With no hit the result is empty and current is null, which makes EnterExit send exits to
        // all that was hovered.
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        SceneObject* current = data.pointerCurrentRaycast.gameObject.Get();

        if (began)
            Press(data, current);
        // The press handler disabled the system. The pointer is left in the map so that
        // EndPointers can send its closing events.
        if (endPointers_)
            return;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Release(data, current, t.phase == TouchPhase::Canceled);
            // data dangles after this erase, so nothing below may run for this touch. Drag is
            // skipped too: movement reported together with the lift does not start or continue a
            // drag.
            pointers_.erase(t.fingerId);
            hovered_.erase(t.fingerId);
            continue;
        }
        // On the frame of a press this repeats the call made in Press. The chain is then already
        // recorded, so no event is sent twice.
        EnterExit(data, current);
        if (endPointers_)
            return;
        Drag(data);
    }
}

void EventSystem::ProcessScroll() {
    Vector2 delta = Input::MouseScrollDelta();
    if (delta.x == 0 && delta.y == 0)
        return;
    // The wheel uses a temporary pointer that is not stored in pointers_, so it takes no part in
    // hover, press or drag.
    PointerEventData data;
    data.position = Input::MousePosition();
    data.scrollDelta = delta;
    auto hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(), data,
                                                    &IScrollHandler::OnScroll);
}

// Sends enter events before the down event, then settles which object owns the press and which
// owns a possible drag. The two are looked up separately and may differ, for instance a button
// inside a scrolling list.
void EventSystem::Press(PointerEventData& data, SceneObject* current) {
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    EnterExit(data, current);
    SceneObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, data, &IPointerDownHandler::OnPointerDown);
    // Nothing handled the down event, so the nearest click handler becomes the pressed object;
    // Release needs one to send a click.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    double now = Clock::UnscaledTime();
    if (pressed && pressed == data.pointerPress.Get() && now - data.clickTime < 0.3)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = Ref<SceneObject>(pressed);
    data.rawPointerPress = Ref<SceneObject>(current);
    SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    data.pointerDrag = Ref<SceneObject>(drag);
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Runs each frame the finger is down, including the first. Until the drag begins it only checks
// the distance from the press point, not the movement of this frame, so slow motion adds up.
void EventSystem::Drag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag)
        return;
    bool moved = data.delta.x != 0 || data.delta.y != 0;
    if (!data.dragging) {
        Vector2 d = data.position - data.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares and so needs no root. With a threshold of 10, an offset of (6, 7) gives
        // 85 < 100 and waits, while (6, 8) gives 100 and begins the drag. A handler that cleared
        // useDragThreshold in the potential-drag event skips the wait.
        if (data.useDragThreshold && d.x * d.x + d.y * d.y < threshold * threshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        // A drag is not a click: the press ends without one.
        data.eligibleForClick = false;
        // A pressed object other than the dragged one gets its up event now and is forgotten, so
        // Release does not send a second one. If both are the same object, the up event waits for
        // the release.
        if (auto* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        // The begin event is followed by a drag event in the same frame, even if the finger did
        // not move in it.
        moved = true;
    }
    // The target is read again because the begin handler may have destroyed it.
    if (moved && data.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

// The order is up, click, end-drag, exit. A cancelled touch gets all but the click.
void EventSystem::Release(PointerEventData& data, SceneObject* current, bool canceled) {
    SceneObject* pressed = data.pointerPress.Get();
    if (pressed)
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    // The click needs the nearest click handler under the finger to be the pressed object itself.
    // If a child took the down event and only its parent handles clicks, the two differ and no
    // click is sent.
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (!canceled && pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
    // A lifted finger is over nothing.
    EnterExit(data, nullptr);
}

// Closes a pointer without a lift, so it never clicks. Up and end-drag go out before the state is
// reset, since both depend on it.
void EventSystem::EndPointer(PointerEventData& data) {
    if (auto* pressed = data.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.eligibleForClick = false;
    data.dragging = false;
    EnterExit(data, nullptr);
    hovered_.erase(data.pointerId);
}

// Compares the recorded chain with the new one and sends events only for the difference. If the
// finger moves from A to its sibling B under P, the chain goes from [A, P] to [B, P]: A gets an
// exit, B an enter, and P hears nothing.
void EventSystem::EnterExit(PointerEventData& data, SceneObject* current) {
    auto& hovered = hovered_[data.pointerId];
    // The objects from `current` up to the root: what the pointer is over now.
    std::vector<SceneObject*> now;
    for (SceneObject* o = current; o; o = o->Parent())
        now.push_back(o);
    // Exits first, deepest first; then enters, outermost first.
    std::vector<Ref<SceneObject>> kept;
    for (auto& h : hovered) {
        SceneObject* o = h.Get();
        // Destroyed objects drop out without an exit event.
        if (!o)
            continue;
        if (std::find(now.begin(), now.end(), o) == now.end())
            ExecuteEvents::Execute<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
        else
            kept.push_back(h);
    }
    std::vector<Ref<SceneObject>> next;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        SceneObject* o = *it;
        bool was = std::any_of(kept.begin(), kept.end(), [o](const Ref<SceneObject>& k) { return k.Get() == o; });
        if (!was)
            ExecuteEvents::Execute<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
        next.emplace_back(o);
    }
    // Deepest first, so that exits run from the inside out.
    std::reverse(next.begin(), next.end());
    // Stored only after the handlers have run; the loops above still work from the old chain.
    hovered = std::move(next);
    data.pointerEnter = Ref<SceneObject>(current);
}

} // namespace host
