#pragma once
#include "app/analytics/BaseAppTitleEvent.hpp"

namespace Orlind::App {

// The details screen started the download of a title.
class DownloadStartedEvent : public BaseAppTitleEvent {
public:
    DownloadStartedEvent(const Backend::TitleData& title, bool isDev) : BaseAppTitleEvent(title, isDev) {}

    std::string_view EventName() const override { return "DownloadStartedEvent"; }
};

} // namespace Orlind::App
