#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RectTransform;
}

namespace Orlind::App::Layout {

// Moves its rect against a reference rect's vertical motion, scaled by `speedRatio`, after each frame's
// updates: a background that scrolls at its own pace.
class ParalaxScroller : public host::Component {
public:
    host::Ref<host::RectTransform> thisRectTransform;
    host::Ref<host::RectTransform> referenceRectTransform;
    float speedRatio = 1;
    float previousReferencePositionY = 0;
    float newCalculatedDifferenceY = 0;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;
};

// Keeps an object near the world origin: every frame, once its height leaves the band of
// +-(outer - inner) it is put back at the origin. The view tests tell what lies near it or in view.
class SlidingWindow : public host::Component {
public:
    float viewProximitySizeOuter = 0;
    float viewProximitySizeInner = 0;
    float viewProximityWindowPosition = 0;

    void Fields(host::FieldVisitor& v) override;

    bool IsInViewProximityWindow(float y) const;
    static bool IsInView(float y, float innerSize);
    bool IsInView(float y) const { return IsInView(y, viewProximitySizeInner); }
    // The rect's bottom-left or top-left world corner is in view.
    bool IsInView(const host::RectTransform& rect) const;

protected:
    void Update() override;
};

} // namespace Orlind::App::Layout
