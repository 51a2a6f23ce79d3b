#pragma once
#include <string>
#include <vector>

namespace Orlind::App::Backend {

class MetadataUtility {
public:
    // The names joined with " • " (space, bullet, space).
    static std::string CombineNames(const std::vector<std::string>& names);
};

} // namespace Orlind::App::Backend
