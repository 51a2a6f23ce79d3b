#pragma once
#include <functional>

#include "math/Math.hpp"
#include "tween/Tween.hpp"

namespace host {

class SceneObject;
class RectTransform;
class CanvasGroup;
class Graphic;

// Starting tweens. Each one belongs to its target (the object or component it changes, or the owner of
// a value tween) and ends silently when the target is destroyed. A tween without a start value takes
// the target's value when it starts, after its delay; one given a start value takes it at once.
namespace Tweens {

Tween Value(Object& owner, float from, float to, double duration, std::function<void(float)> onValue);

Tween MoveLocal(SceneObject& o, Vector3 to, double duration);
Tween MoveLocal(SceneObject& o, Vector3 from, Vector3 to, double duration);
Tween Move(SceneObject& o, Vector3 to, double duration);
Tween ScaleTo(SceneObject& o, Vector3 to, double duration);
// Turns the local rotation along the shortest arc.
Tween RotateLocal(SceneObject& o, Quaternion to, double duration);
// Shakes the local rotation around the one it has when the shake starts: `vibrato` turns a second to random
// angles of up to `strength` degrees about each axis (drawn from host::Random when the shake is made), each
// smaller than the one before, and back to the start rotation at the end.
Tween ShakeRotation(SceneObject& o, Vector3 strength, double duration, int vibrato = 10);

Tween SizeDelta(RectTransform& r, Vector2 to, double duration);

Tween Fade(CanvasGroup& g, float to, double duration);
Tween ColorTo(Graphic& g, Color to, double duration);

// Any value with a getter and a setter, belonging to `target`.
template <class T>
Tween To(Object& target, std::function<T()> get, std::function<void(const T&)> set, T to, double duration);

} // namespace Tweens
} // namespace host
