/*
 * Keeps the touches of the current runtime and derives a one-button mouse from them. The feeding
 * calls just queue finger events and add up wheel turns; the input-phase hook applies them once a
 * frame, so queries between two input phases see the same picture. Without a state for the
 * runtime, feeding does nothing and queries return empty or default values.
 */
#include "input/Input.hpp"

#include <algorithm>

#include "runtime/RuntimeLocal.hpp"

namespace host {

struct Input::State {
    struct Fed {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    std::vector<Fed> queue;
    std::vector<Touch> touches; // this frame's
    bool mouseDown = false, mouseWasDown = false;
    Vector2 mouse{};
    Vector2 scrollFed{}, scroll{};
    EventToken hook;

    static void Install(Runtime& runtime, const std::shared_ptr<State>& state) {
        state->hook = runtime.AddHook(FramePhase::Input, [state] { state->Apply(); });
    }

    void Apply() {
        // Ended fingers of the last frame are gone; the others stand still unless an event moves them.
        std::erase_if(touches,
                      [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (auto& t : touches) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
        }
        // The moved-from vector is cleared because a move alone does not promise an empty one.
        auto fed = std::move(queue);
        queue.clear();
        for (auto& e : fed) {
            auto it =
                std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
            if (e.phase == TouchPhase::Began) {
                if (it != touches.end())
                    continue; // already down: a second press of the same finger is ignored
                touches.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, {}});
                continue;
            }
            if (it == touches.end())
                continue; // a move or release of a finger that is not down
            // A cancel is fed without a real position, so the finger's last one stands.
            if (e.phase != TouchPhase::Canceled) {
                // Several moves can fall in one frame, so their steps add up: from x 0 to 5 and
                // then to 8 gives 5 + 3 = 8. The step needs the old position, hence the order of
                // these two lines.
                it->deltaPosition = it->deltaPosition + (e.position - it->position);
                it->position = e.position;
            }
            // A finger that went down this frame keeps Began until its release.
            if (e.phase == TouchPhase::Moved && it->phase == TouchPhase::Began)
                continue;
            it->phase = e.phase;
        }
        scroll = scrollFed;
        scrollFed = {};
        // Must be saved before mouseDown is worked out anew; the button's down and up queries
        // compare the two.
        mouseWasDown = mouseDown;
        const Touch* first = nullptr;
        for (auto& t : touches)
            if (!first || t.fingerId == 0 || (first->fingerId != 0 && t.fingerId < first->fingerId))
                first = &t;
        if (first) {
            // Also taken from an ending finger, so the frame of the release reports the release
            // point. Without touches the mouse stays where it was.
            mouse = first->position;
            mouseDown = first->phase != TouchPhase::Ended && first->phase != TouchPhase::Canceled;
        } else {
            mouseDown = false;
        }
    }
};

namespace {
Input::State* S() {
    return RuntimeLocal<Input::State>::Get();
}
// Touches returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<Touch> kNoTouches;
} // namespace

void Input::EnsureInstalled() {
    S();
}

void Input::FingerDown(int fingerId, Vector2 position) {
    if (auto* s = S())
        s->queue.push_back({fingerId, TouchPhase::Began, position});
}
void Input::FingerMove(int fingerId, Vector2 position) {
    if (auto* s = S())
        s->queue.push_back({fingerId, TouchPhase::Moved, position});
}
void Input::FingerUp(int fingerId, Vector2 position) {
    if (auto* s = S())
        s->queue.push_back({fingerId, TouchPhase::Ended, position});
}
void Input::FingerCancel(int fingerId) {
    if (auto* s = S())
        s->queue.push_back({fingerId, TouchPhase::Canceled, {}});
}

void Input::ScrollWheel(Vector2 delta) {
    if (auto* s = S())
        s->scrollFed = s->scrollFed + delta;
}

Vector2 Input::MouseScrollDelta() {
    auto* s = S();
    return s ? s->scroll : Vector2{};
}

// This is the live list, which the next input phase rewrites; copy it to keep a frame's touches.
const std::vector<Touch>& Input::Touches() {
    auto* s = S();
    return s ? s->touches : kNoTouches;
}
int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}
// An index out of range gives a default Touch, whose phase reads Began, so check against
// TouchCount first.
Touch Input::GetTouch(int index) {
    auto& t = Touches();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

bool Input::GetMouseButton(int button) {
    auto* s = S();
    return button == 0 && s && s->mouseDown;
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = S();
    return button == 0 && s && s->mouseDown && !s->mouseWasDown;
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = S();
    return button == 0 && s && !s->mouseDown && s->mouseWasDown;
}
Vector2 Input::MousePosition() {
    auto* s = S();
    return s ? s->mouse : Vector2{};
}

} // namespace host
