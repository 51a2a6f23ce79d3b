#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Orlind::App::UI {

// Text helpers of the interface. Lengths count UTF-16 units, as the platform's strings do.
class UIExtensions {
public:
    // The first min(limit, length) units; a limit below 0 gives the empty text. A cut never splits a character
    // made of two units: it then ends before it.
    static std::string Truncate(std::string_view inputString, int characterLimit);
    // Whether some string, in lower case, contains `searchParameter` as given (not lower-cased): a search
    // text with capitals never matches.
    static bool GetMatch(std::string_view searchParameter, const std::vector<std::string>& strings);
};

} // namespace Orlind::App::UI
