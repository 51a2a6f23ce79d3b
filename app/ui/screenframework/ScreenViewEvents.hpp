#pragma once
#include <memory>
#include <string>

#include "app/analytics/DetailsScreenTransitionEvent.hpp"

namespace Orlind::App::Screens {

// The screen view of the details screen: the selected title's id, empty when no title is selected (the
// event accepts an empty id), so that opening the screen never fails on it.
std::unique_ptr<DetailsScreenTransitionEvent> MakeDetailsScreenView(const std::string& screen);

} // namespace Orlind::App::Screens
