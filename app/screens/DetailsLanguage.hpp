#pragma once
#include "event/Event.hpp"

namespace Orlind::App::Screens {

// Raised after the reader chose another interface language in a language fold-out; the details screen and
// its hashtags are written again in it. Null without a runtime.
host::Event<>* DetailsLanguageChanged();

} // namespace Orlind::App::Screens
