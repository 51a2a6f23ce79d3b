/*
 * Shortens text for display and searches lists of strings.
 */
#include "app/ui/widgets/UIExtensions.hpp"

#include "text/Unicode.hpp"

namespace Orlind::App::UI {

std::string UIExtensions::Truncate(std::string_view inputString, int characterLimit) {
    if (characterLimit <= 0)
        return {};
    std::u16string units = host::unicode::Utf8ToUtf16(inputString);
    if (units.size() <= static_cast<size_t>(characterLimit))
        return host::unicode::Utf16ToUtf8(units);
    // With limit 3, "ab" followed by a two-unit character has 4 units; the third is a high
    // surrogate, so the cut moves from 3 to 2 and "ab" remains.
    size_t cut = static_cast<size_t>(characterLimit);
    // Not between the halves of a surrogate pair.
    if (cut > 0 && units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF)
        --cut;
    return host::unicode::Utf16ToUtf8(std::u16string_view(units).substr(0, cut));
}

// An empty search text matches as soon as the list holds one string; an empty list never matches.
bool UIExtensions::GetMatch(std::string_view searchParameter, const std::vector<std::string>& strings) {
    for (const auto& s : strings)
        if (host::unicode::ToLowerInvariant(s).find(searchParameter) != std::string::npos)
            return true;
    return false;
}

} // namespace Orlind::App::UI
