/*
 * Describes and checks a tap on a page, after the page and title parts inherited from its bases.
 * The screen size is captured at construction and reported with the tap, while validation asks the
 * device again.
 */
#include "engine/analytics/ClickEvent.hpp"

#include "device/Device.hpp"

namespace Wendle::Engine::Analytics {

// Seconds and the position stay 0 until the raiser sets them.
ClickEvent::ClickEvent()
    : ScreenWidth(static_cast<float>(host::Device::ScreenWidth())),
      ScreenHeight(static_cast<float>(host::Device::ScreenHeight())) {}

void ClickEvent::Validate() const {
    AbstractPageEvent::Validate();
    // Written as a negation so that NaN is refused along with zero and negative times; an event
    // whose time was never set throws here.
    if (!(Seconds > 0))
        throw AnalyticsArgumentError("seconds must be positive", "Seconds");
    // Checked against the screen as it is now; a point on the right or top edge is inside.
    if (position_x < 0 || position_y < 0 || position_x > static_cast<float>(host::Device::ScreenWidth()) ||
        position_y > static_cast<float>(host::Device::ScreenHeight()))
        throw AnalyticsArgumentError("click position lies outside screen boundary", "Position");
}

void ClickEvent::DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const {
    AbstractPageEvent::DescribeAnalyticsParameters(parameters);
    parameters.Add<ClickEvent>("position_x", &ClickEvent::position_x);
    parameters.Add<ClickEvent>("position_y", &ClickEvent::position_y);
    parameters.Add<ClickEvent>("screen_width", &ClickEvent::ScreenWidth);
    parameters.Add<ClickEvent>("screen_height", &ClickEvent::ScreenHeight);
    parameters.Add<ClickEvent>("time", &ClickEvent::Seconds);
}

} // namespace Wendle::Engine::Analytics
