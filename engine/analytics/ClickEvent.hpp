#pragma once
#include "engine/analytics/AbstractPageEvent.hpp"
#include "math/Math.hpp"

namespace Wendle::Engine::Analytics {

// A tap on a page: where (pixels), on what screen size, and at what time.
class ClickEvent : public AbstractPageEvent {
public:
    // Reads the screen size in pixels.
    ClickEvent();

    host::Vector2 Position() const { return {position_x, position_y}; }
    void SetPosition(host::Vector2 position) {
        position_x = position.x;
        position_y = position.y;
    }

    float ScreenWidth = 0;
    float ScreenHeight = 0;
    float Seconds = 0;

    std::string_view EventName() const override { return "ClickEvent"; }
    void Validate() const override;
    void DescribeAnalyticsParameters(AnalyticsParameterList& parameters) const override;

private:
    float position_x = 0;
    float position_y = 0;
};

} // namespace Wendle::Engine::Analytics
