#pragma once
#include "app/analytics/BaseAppTitleEvent.hpp"

namespace Orlind::App {

// A stored title was deleted from the device.
class TitleDeletedEvent : public BaseAppTitleEvent {
public:
    TitleDeletedEvent(const Backend::TitleData& title, bool isDev) : BaseAppTitleEvent(title, isDev) {}

    std::string_view EventName() const override { return "TitleDeletedEvent"; }
};

} // namespace Orlind::App
