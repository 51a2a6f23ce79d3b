/*
 * Joins names with a bullet between neighbours, so an empty list gives an empty string and a
 * single name stays unchanged.
 */
#include "app/catalogue/records/MetadataUtility.hpp"

namespace Orlind::App::Backend {

std::string MetadataUtility::CombineNames(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += " \xE2\x80\xA2 ";
        out += names[i];
    }
    return out;
}

} // namespace Orlind::App::Backend
