/*
 * Refuses a record whose platform map is absent, then validates each reference in place; a present
 * but empty map passes.
 */
#include "app/catalogue/records/TitleContentMetaData.hpp"

#include <stdexcept>

namespace Orlind::App::Backend {

bool TitleContentMetaData::Validate() {
    if (!Platform)
        throw std::runtime_error("The bundle metadata " + Id + " has no \"platform\" map.");
    for (auto& [key, reference] : *Platform)
        reference.Validate();
    return true;
}

} // namespace Orlind::App::Backend
