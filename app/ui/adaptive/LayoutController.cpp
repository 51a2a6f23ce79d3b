/*
 * Shows or hides the children of one layout variant, then lets the components beneath it re-apply
 * their settings. Enabling, an orientation event and a simulator update all lead to UpdateLayout,
 * which turns orientation and device type into one flag and tests it against `targets`. Children
 * are activated before the targets are collected, because only active and enabled components are
 * taken.
 */
#include "app/ui/adaptive/LayoutController.hpp"

#include "app/device/DeviceTypeUtility.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(LayoutController, "LayoutController");

using Utility::DeviceType;
using Utility::SimplifiedScreenOrientation;

void LayoutController::Fields(host::FieldVisitor& v) {
    v.Field("targets", targets);
}

// Anything but Tablet counts as a phone and anything but Portrait as landscape, so exactly one
// flag comes back. With targets = 5 (1 | 4), a portrait tablet gives 1 and matches, while a
// landscape tablet gives 2 and 5 & 2 is 0.
uint32_t LayoutController::FlagOf(SimplifiedScreenOrientation orientation, DeviceType deviceType) {
    const bool portrait = orientation == SimplifiedScreenOrientation::Portrait;
    if (deviceType == DeviceType::Tablet)
        return portrait ? TabletPortrait : TabletLandscape;
    return portrait ? PhonePortrait : PhoneLandscape;
}

bool LayoutController::IsTargetingOrientationAndType(SimplifiedScreenOrientation orientation,
                                                     DeviceType deviceType) const {
    return (targets & FlagOf(orientation, deviceType)) != 0;
}

void LayoutController::UpdateLayout(SimplifiedScreenOrientation orientation, DeviceType deviceType) {
    // A disabled controller leaves its children as they are.
    if (!IsActiveAndEnabled())
        return;
    // A copy: a target may move objects under the controller while it updates.
    const std::vector<host::SceneObject*> children = GetObject().Children();
    if (!IsTargetingOrientationAndType(orientation, deviceType)) {
        for (auto* child : children)
            child->SetActive(false);
        return;
    }
    for (auto* child : children)
        child->SetActive(true);
    cachedLayoutControllerTargets.clear();
    for (auto* c : GetObject().GetComponentsInChildren<host::Component>())
        if (c != this && c->IsActiveAndEnabled() && dynamic_cast<ILayoutControllerTarget*>(c))
            cachedLayoutControllerTargets.emplace_back(c);
    // Each reference is resolved again at its turn, since an earlier target's update may have
    // removed a later one.
    for (auto& ref : cachedLayoutControllerTargets)
        if (auto* target = dynamic_cast<ILayoutControllerTarget*>(ref.Get()))
            target->ControllerUpdate();
    cachedLayoutControllerTargets.clear();
}

void LayoutController::UpdateForDevice() {
    UpdateLayout(Orientation::DeviceOrientationManager::GetScreenOrientation(),
                 Utility::DeviceTypeUtility::CurrentDeviceType());
}

void LayoutController::SimulatorUpdate(host::Rect, const std::vector<host::Rect>&) {
    UpdateForDevice();
}

void LayoutController::OnEnable() {
    host::Ref<LayoutController> self(this);
    orientationToken_ = Orientation::DeviceOrientationManager::ScreenOrientationChanged.Subscribe(
        [self](SimplifiedScreenOrientation orientation) {
            if (auto* s = self.Get())
                s->UpdateLayout(orientation, Utility::DeviceTypeUtility::CurrentDeviceType());
        });
    // The event reports only later changes, so the current state is applied once here.
    UpdateForDevice();
}

void LayoutController::OnDisable() {
    Orientation::DeviceOrientationManager::ScreenOrientationChanged.Unsubscribe(orientationToken_);
}

} // namespace Orlind::App::UI
