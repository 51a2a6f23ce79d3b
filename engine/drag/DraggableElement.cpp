/*
 * Each element polls touches and the mouse in its own Update, while one finger-to-holder map per
 * runtime settles who carries what. TouchDown claims the finger's entry, TouchMove obeys only the
 * holder, and TouchUp empties the entry whichever element calls it first. The shared swipe flag in
 * BookSession follows the grab: set in TouchDown, returned to the page's setting on release or
 * when the holder is disabled.
 */
#include "engine/drag/DraggableElement.hpp"

#include <stdexcept>

#include "engine/drag/DragPointer.hpp"
#include "engine/session/BookSession.hpp"
#include "input/Input.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DraggableElement, "Wendle.Engine.DraggableElement");

namespace {
struct Holders {
    std::map<int, host::Ref<DraggableElement>> byFinger;
    host::EventToken keep;
    // The runtime's hook holds the map, so that it lives as long as the runtime.
    static void Install(host::Runtime& runtime, const std::shared_ptr<Holders>& state) {
        state->keep = runtime.AddHook(host::FramePhase::EndOfFrame, [state] {});
    }
};

// Elements live in a runtime's world, so there always is one here.
std::map<int, host::Ref<DraggableElement>>& Map() {
    auto* h = host::RuntimeLocal<Holders>::Get();
    if (!h)
        throw std::logic_error("There is no host::Runtime.");
    return h->byFinger;
}

// A cancelled touch counts as a lifted one, so a drag the system interrupts still ends in TouchUp.
bool Over(host::TouchPhase phase) {
    return phase == host::TouchPhase::Ended || phase == host::TouchPhase::Canceled;
}
} // namespace

std::map<int, host::Ref<DraggableElement>>& DraggableElement::draggingElementsByFingerId() {
    return Map();
}

void DraggableElement::Fields(host::FieldVisitor& v) {
    v.Field("cam", cam);
    v.Field("offset", offset);
    v.Field("coll", coll);
    v.Field("rend", rend);
}

void DraggableElement::Awake() {
    if (!coll)
        coll = GetComponent<host::Collider2D>();
    if (!rend)
        rend = GetComponent<host::Renderer>();
}

void DraggableElement::Start() {
    if (!cam)
        cam = DragPointer::PageOrMainCamera(*this);
}

std::optional<host::Vector3> DraggableElement::PointerWorldPoint(host::Vector2 screen) const {
    return DragPointer::WorldPoint(cam.Get(), screen, GetObject().Position().z);
}

void DraggableElement::Update() {
    const auto& touches = host::Input::Touches();
    // Every finger that lifted or was cancelled lets go, however many others are down.
    int down = 0;
    for (const auto& t : touches) {
        if (Over(t.phase))
            TouchUp(t.fingerId);
        else
            ++down;
    }
    // Releases were handled above, so this only holds back grabbing and moving. With finger 0
    // carrying a picture and finger 1 added, down is 2 and the picture stays put; once finger 1
    // lifts, finger 0 moves it again.
    if (down > 1)
        return;
    for (const auto& t : touches) {
        if (Over(t.phase))
            continue;
        // At most one touch is still down here, so the loop ends with it; a resting finger needs
        // no work.
        if (t.phase != host::TouchPhase::Began && t.phase != host::TouchPhase::Moved)
            return;
        if (auto p = PointerWorldPoint(t.position)) {
            if (t.phase == host::TouchPhase::Began)
                TouchDown(*p, t.fingerId);
            else
                TouchMove(*p, t.fingerId);
        }
        return;
    }
    // Touches that have all just ended must not fall through to the mouse, which would act a
    // second time under finger -1.
    if (!touches.empty())
        return;
    // Checked before the pointer is converted, so that the mouse lets go even when there is no
    // camera.
    if (host::Input::GetMouseButtonUp(0)) {
        TouchUp(-1);
        return;
    }
    auto p = PointerWorldPoint(host::Input::MousePosition());
    if (!p)
        return;
    if (host::Input::GetMouseButtonDown(0))
        TouchDown(*p, -1);
    else if (host::Input::GetMouseButton(0))
        TouchMove(*p, -1);
}

void DraggableElement::TouchDown(host::Vector3 p, int finger) {
    auto& map = Map();
    auto& holder = map[finger];
    // Elements update one after another and may each claim the same press. Against a holder of
    // order 5, an element of order 3 gives up here, while one of order 5 or 7 takes over if its
    // collider is hit.
    if (DraggableElement* other = holder.Get(); other && other != this && SortingOrder() < other->SortingOrder())
        return;
    if (!coll || !coll->OverlapPoint({p.x, p.y}))
        return;
    BookSession::swipeIsDisabled = true;
    holder = this;
    moved_ = false;
    // Keeps the grabbed spot under the finger. A picture at (2, 1) pressed at (1.5, 1) gets offset
    // (0.5, 0); with the finger at (3, 1), TouchMove puts it at (3.5, 1) and it never jumps to the
    // finger.
    offset = GetObject().Position() - p;
}

void DraggableElement::TouchMove(host::Vector3 p, int finger) {
    auto& holder = Map()[finger];
    if (holder.Get() != this)
        return;
    GetObject().SetPosition(p + offset);
    moved_ = true;
}

void DraggableElement::TouchUp(int finger) {
    auto& holder = Map()[finger];
    // Whichever element empties the entry gives swiping back, so that the holder's release is never lost.
    if (DraggableElement* held = holder.Get()) {
        BookSession::swipeIsDisabled = BookSession::swipeIsDisabledOnPage;
        // The holder may be another element than this one, so its own flag is read. A press
        // without movement is no drop and is not recorded.
        if (held->moved_)
            DragReleases::Record(held->GetObject());
        held->moved_ = false;
    }
    holder = {};
}

void DraggableElement::OnDisable() {
    // A picture switched off while held lets its finger go.
    for (auto& [finger, holder] : Map())
        if (holder.Get() == this) {
            BookSession::swipeIsDisabled = BookSession::swipeIsDisabledOnPage;
            // The entry is emptied, not erased, since erasing it would invalidate the running
            // loop. No release is recorded, so drop targets do not take a disabled picture for a
            // dropped one.
            holder = {};
        }
    moved_ = false;
}

} // namespace Wendle::Engine
