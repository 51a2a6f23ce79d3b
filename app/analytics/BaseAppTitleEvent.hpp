#pragma once
#include "app/catalogue/records/TitleData.hpp"
#include "engine/analytics/AbstractTitleEvent.hpp"

namespace Orlind::App {

// Base of the app's events about one catalogue title, made from its cloud record.
class BaseAppTitleEvent : public Wendle::Engine::Analytics::AbstractTitleEvent {
protected:
    // `isDev`: whether developer mode is available when the event is made.
    BaseAppTitleEvent(const Backend::TitleData& title, bool isDev);
};

} // namespace Orlind::App
