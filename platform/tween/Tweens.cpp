/*
 * Builds the tween cores behind the public tween functions. Each core gets an apply closure that
 * writes the blend of start and end value for an eased fraction, and, unless a start value was
 * given, a capture closure that reads the target's current value first. The two closures share the
 * start value through a shared pointer. Position, scale, size, alpha and colour tweens go through
 * one template, while the rotation tweens fill in their cores by hand; both ways end in
 * TweenManager::Add, which returns the handle.
 */
#include "tween/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "objects/SceneObject.hpp"
#include "time/Random.hpp"
#include "tween/TweenManager.hpp"
#include "ui/CanvasGroup.hpp"
#include "ui/Graphic.hpp"
#include "ui/RectTransform.hpp"

namespace host {
namespace {

// The fraction is not clamped, so an overshooting ease runs past the end value: from 0 to 10 at t
// = 1.1 gives 11.
float Lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
Vector2 Lerp(Vector2 a, Vector2 b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
Vector3 Lerp(Vector3 a, Vector3 b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Spherical interpolation along the shortest arc; unclamped t (overshooting eases) extrapolates.
Quaternion Slerp(Quaternion a, Quaternion b, double t) {
    double dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation. A negative dot product means the path
    // to b is the long way round, so b is negated to take the short one.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    double wa, wb;
    // For nearly equal rotations the sine below comes close to zero and dividing by it loses
    // precision. Plain linear weights are close enough there, and the normalisation at the end
    // restores unit length.
    if (dot > 0.9995) {
        wa = 1 - t;
        wb = t;
    } else {
        double theta = std::acos(std::min(dot, 1.0));
        double s = std::sin(theta);
        // With a dot product of 0 and t = 0.5, theta is 90 degrees and both weights are about
        // 0.707, an even blend that still has unit length.
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                 static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)};
    double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero-length result is returned as it is, since dividing by its length would give NaN.
    if (len > 0)
        q = {static_cast<float>(q.x / len), static_cast<float>(q.y / len), static_cast<float>(q.z / len),
             static_cast<float>(q.w / len)};
    return q;
}

// With a start value, the setter runs right here, before any delay, and no capture is installed,
// so the stored start stays as given. Without one, the stored start is a placeholder until capture
// overwrites it from the getter.
template <class T>
Tween Make(Object& target, std::function<T()> get, std::function<void(const T&)> set, std::optional<T> from, T to,
           double duration) {
    auto core = std::make_shared<tween::TweenCore>();
    core->target = Ref<Object>(&target);
    core->hasTarget = true;
    // A negative, infinite or NaN duration becomes 0.
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    // Held by shared pointer because capture and apply are separate closures: what one stores, the
    // other must see.
    auto start = std::make_shared<T>(from ? *from : T{});
    if (from)
        set(*from);
    else
        core->capture = [start, get] { *start = get(); };
    core->apply = [start, set, to](double eased) { set(Lerp(*start, to, eased)); };
    return TweenManager::Add(core);
}

} // namespace

namespace Tweens {

template <class T>
Tween To(Object& target, std::function<T()> get, std::function<void(const T&)> set, T to, double duration) {
    return Make<T>(target, std::move(get), std::move(set), std::nullopt, to, duration);
}
// The template body lives in this source file, so other files can link only against the types
// instantiated here. A new type needs its own line, and a Lerp overload for Make.
template Tween To<float>(Object&, std::function<float()>, std::function<void(const float&)>, float, double);
template Tween To<Vector2>(Object&, std::function<Vector2()>, std::function<void(const Vector2&)>, Vector2, double);
template Tween To<Vector3>(Object&, std::function<Vector3()>, std::function<void(const Vector3&)>, Vector3, double);
template Tween To<Color>(Object&, std::function<Color()>, std::function<void(const Color&)>, Color, double);

// The start value is given, so onValue is called with it before this function returns and must be
// callable by then; the getter is only there to satisfy Make. The callback sits behind a shared
// pointer, so copies of the setter call the same function object and share its state.
Tween Value(Object& owner, float from, float to, double duration, std::function<void(float)> onValue) {
    auto sink = std::make_shared<std::function<void(float)>>(std::move(onValue));
    return Make<float>(
        owner, [from] { return from; }, [sink](const float& v) { (*sink)(v); }, from, to, duration);
}

Tween MoveLocal(SceneObject& o, Vector3 to, double duration) {
    Ref<SceneObject> r(&o);
    return Make<Vector3>(
        o, [r] { return r->LocalPosition(); }, [r](const Vector3& v) { r->SetLocalPosition(v); }, std::nullopt, to,
        duration);
}
// Passing the start value on makes the object jump there at once, even if a delay is set
// afterwards.
Tween MoveLocal(SceneObject& o, Vector3 from, Vector3 to, double duration) {
    Ref<SceneObject> r(&o);
    return Make<Vector3>(
        o, [r] { return r->LocalPosition(); }, [r](const Vector3& v) { r->SetLocalPosition(v); }, from, to, duration);
}
Tween Move(SceneObject& o, Vector3 to, double duration) {
    Ref<SceneObject> r(&o);
    return Make<Vector3>(
        o, [r] { return r->Position(); }, [r](const Vector3& v) { r->SetPosition(v); }, std::nullopt, to, duration);
}
Tween ScaleTo(SceneObject& o, Vector3 to, double duration) {
    Ref<SceneObject> r(&o);
    return Make<Vector3>(
        o, [r] { return r->LocalScale(); }, [r](const Vector3& v) { r->SetLocalScale(v); }, std::nullopt, to, duration);
}

// Written out instead of using Make because Make blends with Lerp, component by component, while a
// rotation needs Slerp.
Tween RotateLocal(SceneObject& o, Quaternion to, double duration) {
    auto core = std::make_shared<tween::TweenCore>();
    core->target = Ref<Object>(&o);
    core->hasTarget = true;
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    Ref<SceneObject> r(&o);
    auto start = std::make_shared<Quaternion>();
    core->capture = [start, r] { *start = r->LocalRotation(); };
    core->apply = [start, r, to](double eased) { r->SetLocalRotation(Slerp(*start, to, eased)); };
    return TweenManager::Add(core);
}

Tween ShakeRotation(SceneObject& o, Vector3 strength, double duration, int vibrato) {
    auto core = std::make_shared<tween::TweenCore>();
    core->target = Ref<Object>(&o);
    core->hasTarget = true;
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0;
    // Waypoints of Euler offsets: none at either end, random and fading in between.
    const double turns = std::clamp(std::round(std::max(vibrato, 1) * core->duration), 1.0, 1000.0);
    // Ten turns a second over 0.5 seconds give 5 segments. The clamp keeps at least one segment
    // for a zero duration and limits the table to 1000; with a single segment both waypoints are
    // zero and nothing shakes.
    const int n = static_cast<int>(turns);
    // n segments need n + 1 waypoints. The loop fills only the inner ones, so the first and last
    // stay zero and the shake begins and ends at the start rotation.
    auto offsets = std::make_shared<std::vector<Vector3>>(static_cast<size_t>(n) + 1, Vector3{});
    for (int i = 1; i < n; ++i) {
        // With n = 5 the fade goes 0.8, 0.6, 0.4, 0.2. It scales the range of the random draw, so
        // a single later offset can still exceed an earlier one.
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        (*offsets)[i] = {strength.x * Random::Range(-1.0f, 1.0f) * fade, strength.y * Random::Range(-1.0f, 1.0f) * fade,
                         strength.z * Random::Range(-1.0f, 1.0f) * fade};
    }
    Ref<SceneObject> r(&o);
    auto start = std::make_shared<Quaternion>();
    core->capture = [start, r] { *start = r->LocalRotation(); };
    core->apply = [start, r, offsets, n](double eased) {
        // Clamped, unlike the other tweens, because an overshooting ease would index outside the
        // waypoints. With n = 5, an eased 0.5 gives at = 2.5 and k = 2, halfway between waypoints
        // 2 and 3.
        const double at = std::clamp(eased, 0.0, 1.0) * n;
        // At the very end at equals n; holding k at n - 1 keeps k + 1 inside the table, and the
        // fraction of 1 then lands on the last waypoint.
        const int k = std::min(static_cast<int>(at), n - 1);
        const Vector3 offset = Lerp((*offsets)[k], (*offsets)[k + 1], at - k);
        // Built from the captured rotation each time, not the current one, so offsets do not add
        // up from step to step.
        r->SetLocalRotation(*start * Quaternion::Euler(offset.x, offset.y, offset.z));
    };
    return TweenManager::Add(core);
}

Tween AnchorPos(RectTransform& rt, Vector2 to, double duration) {
    Ref<RectTransform> r(&rt);
    return Make<Vector2>(
        rt, [r] { return r->AnchoredPosition(); }, [r](const Vector2& v) { r->SetAnchoredPosition(v); }, std::nullopt,
        to, duration);
}
Tween SizeDelta(RectTransform& rt, Vector2 to, double duration) {
    Ref<RectTransform> r(&rt);
    return Make<Vector2>(
        rt, [r] { return r->SizeDelta(); }, [r](const Vector2& v) { r->SetSizeDelta(v); }, std::nullopt, to, duration);
}

// SetAlpha clamps to 0..1, so an overshooting ease flattens out at the limits here.
Tween Fade(CanvasGroup& g, float to, double duration) {
    Ref<CanvasGroup> r(&g);
    return Make<float>(
        g, [r] { return r->Alpha(); }, [r](const float& v) { r->SetAlpha(v); }, std::nullopt, to, duration);
}
Tween ColorTo(Graphic& g, Color to, double duration) {
    Ref<Graphic> r(&g);
    return Make<Color>(
        g, [r] { return r->GetColor(); }, [r](const Color& v) { r->SetColor(v); }, std::nullopt, to, duration);
}

} // namespace Tweens
} // namespace host
