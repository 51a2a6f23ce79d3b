#pragma once
#include <cstdint>
#include <vector>

#include "app/device/DeviceType.hpp"
#include "app/device/SimplifiedScreenOrientation.hpp"
#include "app/ui/fitting/SafeArea.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace Orlind::App::UI {

// A component beneath a layout variant that re-applies its variant's settings when the variant comes up.
class ILayoutControllerTarget {
public:
    virtual ~ILayoutControllerTarget() = default;
    virtual void ControllerUpdate() = 0;
};

// One layout variant of a screen: its children show exactly for the combinations of device class and
// orientation in `targets`. Several controllers side by side, each with its own flags, form one switch. It
// switches when enabled, on every change of orientation and on a simulator update.
class LayoutController : public host::Component, public INotchSimulatorTarget {
public:
    enum DeviceOrientationsAndTypes : uint32_t {
        TabletPortrait = 1,
        TabletLandscape = 2,
        PhonePortrait = 4,
        PhoneLandscape = 8,
    };
    uint32_t targets = 0;

    void Fields(host::FieldVisitor& v) override;

    static uint32_t FlagOf(Utility::SimplifiedScreenOrientation orientation, Utility::DeviceType deviceType);
    bool IsTargetingOrientationAndType(Utility::SimplifiedScreenOrientation orientation,
                                       Utility::DeviceType deviceType) const;
    void UpdateLayout(Utility::SimplifiedScreenOrientation orientation, Utility::DeviceType deviceType);
    void SimulatorUpdate(host::Rect, const std::vector<host::Rect>&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateForDevice();
    // Reused between updates; holds the targets only during one.
    std::vector<host::Ref<host::Component>> cachedLayoutControllerTargets;
    host::EventToken orientationToken_;
};

} // namespace Orlind::App::UI
