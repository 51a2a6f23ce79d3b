/*
 * Turns the frame's touches into down, up and drag calls on the components of the object whose
 * collider was hit. Enabling a dispatcher enters it in a list kept for the runtime, and a hook in
 * the input phase walks the touches, using that list to decide whether the hit object's scene
 * takes input. A press is stored under its finger id until the finger ends, so the release goes to
 * the pressed object wherever the finger is by then. Disabling a dispatcher takes it off the list
 * and then releases its presses.
 */
#include "input/ColliderInputDispatcher.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "input/ColliderMouseHandler.hpp"
#include "input/EventInterfaces.hpp"
#include "input/Input.hpp"
#include "input/PointerHitTest.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "physics2d/Collider2D.hpp"
#include "registry/ComponentRegistry.hpp"
#include "runtime/RuntimeLocal.hpp"

namespace host {

HOST_REGISTER_COMPONENT(ColliderInputDispatcher, "Host.ColliderInputDispatcher");

namespace {

// The routing of the current runtime: the enabled dispatchers and the presses they delivered.
struct ColliderRouting {
    // What is kept of a finger between its down and its up. Target and dispatcher are held as Refs
    // because either can be destroyed while the finger is still down.
    struct Press {
        Ref<SceneObject> target;
        Ref<ColliderInputDispatcher> dispatcher;
        // Decided once, at the press, so down, drags and up agree even if the mouse finger changes
        // meanwhile.
        bool mouse = false;
        PointerEventData data;
    };
    std::vector<Ref<ColliderInputDispatcher>> dispatchers;
    std::map<int, Press> presses;
    EventToken hook;

    static void Install(Runtime& runtime, const std::shared_ptr<ColliderRouting>& state) {
        Input::EnsureInstalled(); // the touches are read before they are routed
        state->hook = runtime.AddHook(FramePhase::Input, [state] { state->Route(); });
    }

    // The dispatcher enabled earliest wins when a scene has several; nullptr means that the scene
    // takes no presses now.
    ColliderInputDispatcher* DispatcherOf(const SceneObject& target) {
        for (auto& d : dispatchers)
            if (auto* live = d.Get();
                live && live->IsActiveAndEnabled() && live->GetObject().GetScene() == target.GetScene())
                return live;
        return nullptr;
    }

    // Finger 0 if present, else the lowest id, and -1 without touches: ids 5, 2, 7 give 2, and ids
    // 3, 0, 1 give 0. Must match the choice in Input::State::Apply, or mouse calls and mouse
    // queries would follow different fingers.
    static int MouseFinger(const std::vector<Touch>& touches) {
        int finger = -1;
        for (auto& t : touches)
            if (t.fingerId == 0 || finger < 0 || (finger != 0 && t.fingerId < finger))
                finger = t.fingerId;
        return finger;
    }

    // A component that takes both pointer and mouse events gets the pointer call alone. A target
    // that is destroyed or inactive by now gets nothing.
    static void Deliver(Press& press, bool down) {
        SceneObject* target = press.target.Get();
        if (!target || !target->ActiveInHierarchy())
            return;
        // A handler may add or destroy components, so the loop runs over Refs taken beforehand and
        // checks each one again just before its call.
        std::vector<Ref<Component>> components;
        for (auto& c : target->ComponentList())
            components.emplace_back(c.get());
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled())
                continue;
            if (down) {
                if (auto* h = dynamic_cast<IPointerDownHandler*>(c))
                    World::Guard(*c, "OnPointerDown", [&] { h->OnPointerDown(press.data); });
                else if (auto* m = dynamic_cast<IColliderMouseHandler*>(c); m && press.mouse)
                    World::Guard(*c, "OnMouseDown", [&] { m->OnMouseDown(); });
            } else {
                if (auto* h = dynamic_cast<IPointerUpHandler*>(c))
                    World::Guard(*c, "OnPointerUp", [&] { h->OnPointerUp(press.data); });
                else if (auto* m = dynamic_cast<IColliderMouseHandler*>(c); m && press.mouse)
                    World::Guard(*c, "OnMouseUp", [&] { m->OnMouseUp(); });
            }
        }
    }

    // Unlike in Deliver, pointer handlers do not take precedence here: a component with both
    // interfaces gets its drags too.
    static void DeliverDrag(Press& press) {
        SceneObject* target = press.target.Get();
        if (!target || !target->ActiveInHierarchy())
            return;
        std::vector<Ref<Component>> components;
        for (auto& c : target->ComponentList())
            components.emplace_back(c.get());
        for (auto& ref : components)
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled())
                if (auto* d = dynamic_cast<IColliderMouseDragHandler*>(c))
                    World::Guard(*c, "OnMouseDrag", [&] { d->OnMouseDrag(); });
    }

    // A press starts to drag in the frame after its down and does not drag in the frame of its
    // release: down in frame 1, held in 2 and 3, up in 4 gives drags in 2 and 3.
    void Route() {
        std::vector<Touch> touches = Input::Touches();
        int mouseFinger = MouseFinger(touches);
        // The mouse presses held on from an earlier frame drag, before this frame's presses and releases.
        for (const Touch& t : touches)
            if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                if (auto it = presses.find(t.fingerId); it != presses.end() && it->second.mouse) {
                    it->second.data.position = t.position;
                    // A drag handler may switch the dispatcher off, which erases entries of the
                    // map, so the delivery works on a copy.
                    Press copy = it->second;
                    DeliverDrag(copy);
                }
        for (const Touch& t : touches) {
            if (t.phase == TouchPhase::Began) {
                // Overwriting a stored press would lose the release owed to its target.
                if (presses.count(t.fingerId))
                    continue;
                Collider2D* hit = PointerHitTest::TopmostCollider(t.position);
                ColliderInputDispatcher* dispatcher = hit ? DispatcherOf(hit->GetObject()) : nullptr;
                // Nothing is stored for such a hit, so the finger's later release is dropped as
                // well. Colliders beneath the topmost one are not tried.
                if (!dispatcher)
                    continue;
                Press press;
                press.target = &hit->GetObject();
                press.dispatcher = dispatcher;
                press.mouse = t.fingerId == mouseFinger;
                press.data.pointerId = t.fingerId;
                press.data.position = press.data.pressPosition = t.position;
                auto& stored = presses[t.fingerId] = std::move(press);
                Deliver(stored, true);
            } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                auto it = presses.find(t.fingerId);
                if (it == presses.end())
                    continue;
                // Taken out of the map before the handlers run, so that one switching the
                // dispatcher off does not release the press a second time.
                Press press = std::move(it->second);
                presses.erase(it);
                press.data.position = t.position;
                press.data.delta = t.deltaPosition;
                Deliver(press, false);
            } else if (auto it = presses.find(t.fingerId); it != presses.end()) {
                // Keeps the position current for ReleaseAll, which has no touch to read it from.
                it->second.data.position = t.position;
            }
        }
    }

    // Releases every press that went through `dispatcher`, in finger order.
    void ReleaseAll(const ColliderInputDispatcher& dispatcher) {
        // Collected first and delivered afterwards, since handlers may change the map during the
        // walk. Presses whose dispatcher is gone are released along with the others.
        std::vector<Press> released;
        for (auto it = presses.begin(); it != presses.end();) {
            if (!it->second.dispatcher || it->second.dispatcher.Get() == &dispatcher) {
                released.push_back(std::move(it->second));
                it = presses.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& press : released)
            Deliver(press, false);
    }
};

ColliderRouting* Routing() {
    return RuntimeLocal<ColliderRouting>::Get();
}

} // namespace

void ColliderInputDispatcher::OnEnable() {
    if (auto* r = Routing()) {
        // Dropping an older entry of this dispatcher keeps it in the list once; enabling it again
        // moves it to the back.
        std::erase_if(r->dispatchers, [this](const Ref<ColliderInputDispatcher>& d) { return !d || d.Get() == this; });
        r->dispatchers.emplace_back(this);
    }
}

void ColliderInputDispatcher::OnDisable() {
    if (auto* r = Routing()) {
        std::erase_if(r->dispatchers, [this](const Ref<ColliderInputDispatcher>& d) { return !d || d.Get() == this; });
        r->ReleaseAll(*this);
    }
}

} // namespace host
