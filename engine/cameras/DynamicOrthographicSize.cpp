/*
 * Fits an orthographic camera to the screen's aspect ratio by setting its normalized rectangle and
 * its size. Start keeps the camera's authored size and fits once; Update fits again when the
 * screen width differs from the one last fitted. The arithmetic sits in two static functions
 * without state, and Fit feeds both the same three ratios.
 */
#include "engine/cameras/DynamicOrthographicSize.hpp"

#include <algorithm>
#include <cmath>

#include "device/Device.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"
#include "render/Camera.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(DynamicOrthographicSize, "Wendle.Engine.DynamicOrthographicSize");

void DynamicOrthographicSize::AspectRatio::Fields(host::FieldVisitor& v) {
    v.Field("width", width);
    v.Field("height", height);
}

void DynamicOrthographicSize::Fields(host::FieldVisitor& v) {
    v.Field("maxAspectRatio", maxAspectRatio);
    v.Field("safeAspectRatio", safeAspectRatio);
    v.Field("originalOrthographicSize", originalOrthographicSize);
}

namespace {
bool Usable(float f) {
    return std::isfinite(f) && f > 0;
}
} // namespace

// With M above S, an aspect outside the range S to M gives bars. For M 16:9, S 4:3 and a screen of
// 2:1, cc is 1.778, so w is 0.889 and x 0.056, while h of 1.125 is cut to 1 and y to 0. A ratio
// that is zero, negative or not finite gives the full screen.
host::Rect DynamicOrthographicSize::RectFor(float M, float S, float c) {
    if (!Usable(M) || !Usable(S) || !Usable(c))
        return {0, 0, 1, 1};
    bool wide = M > S;
    float cc = wide ? std::clamp(c, S, M) : std::clamp(c, M, S);
    float w = cc / c, h = c / cc, x = (1 - w) / 2, y = (1 - h) / 2;
    if (wide) {
        w = std::clamp(w, 0.f, 1.f);
        h = std::clamp(h, 0.f, 1.f);
        x = std::clamp(x, 0.f, 1.f);
        y = std::clamp(y, 0.f, 1.f);
    }
    return {x, y, w, h};
}

// Scales only when M is not above S. For M 4:3, S 16:9, a screen of 16:9 and an original size of 5
// the result is 0.75 * 5 = 3.75.
float DynamicOrthographicSize::SizeFor(float M, float S, float c, float original) {
    if (M > S || !Usable(M) || !Usable(S) || !Usable(c))
        return original;
    return M / std::clamp(c, M, S) * original;
}

void DynamicOrthographicSize::Fit() {
    if (!cam)
        return;
    float w = static_cast<float>(host::Device::ScreenWidth()), h = static_cast<float>(host::Device::ScreenHeight());
    // A screen without height gives aspect 0, which RectFor and SizeFor answer with the full
    // rectangle and the original size.
    float c = h > 0 ? w / h : 0;
    float M = maxAspectRatio.Value(), S = safeAspectRatio.Value();
    cam->SetNormalizedRect(RectFor(M, S, c));
    cam->orthographicSize = SizeFor(M, S, c, originalOrthographicSize);
    screenWidth = host::Device::ScreenWidth();
}

void DynamicOrthographicSize::Start() {
    cam = GetComponent<host::Camera>();
    if (!cam)
        return;
    if (!cam->orthographic)
        host::Log::Error("Script must be attached to an Orthographic camera.");
    screenWidth = host::Device::ScreenWidth();
    // Must be read before Fit, which overwrites the camera's size; each later fit scales from this
    // value, so the scaling does not add up.
    originalOrthographicSize = cam->orthographicSize;
    Fit();
}

void DynamicOrthographicSize::Update() {
    if (host::Device::ScreenWidth() != screenWidth)
        Fit();
}

} // namespace Wendle::Engine
