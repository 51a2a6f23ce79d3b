#pragma once
#include "app/analytics/BaseAppTitleEvent.hpp"

namespace Orlind::App {

// A download that the details screen started has finished.
class DownloadFinishedEvent : public BaseAppTitleEvent {
public:
    DownloadFinishedEvent(const Backend::TitleData& title, bool isDev) : BaseAppTitleEvent(title, isDev) {}

    std::string_view EventName() const override { return "DownloadFinishedEvent"; }
};

} // namespace Orlind::App
