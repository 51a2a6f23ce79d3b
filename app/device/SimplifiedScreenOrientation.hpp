#pragma once

namespace Orlind::App::Utility {

// The screen's shape: upright or on its side.
enum class SimplifiedScreenOrientation { Portrait = 0, Landscape = 1 };

} // namespace Orlind::App::Utility
