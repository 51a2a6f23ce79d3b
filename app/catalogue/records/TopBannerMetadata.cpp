/*
 * Checks a banner's bundle references and its active period; the two checks are independent, and
 * an empty platform map passes.
 */
#include "app/catalogue/records/TopBannerMetadata.hpp"

#include <stdexcept>

#include "time/Clock.hpp"

namespace Orlind::App::Backend {

bool TopBannerMetadata::Validate() {
    if (!PerPlatformRefs)
        throw std::runtime_error("The top banner " + Id + " has no \"platform\" map.");
    for (auto& [key, reference] : *PerPlatformRefs)
        reference.Validate();
    return true;
}

bool TopBannerMetadata::InActiveDateRange() const {
    // One clock reading serves both comparisons, so they judge the same moment.
    host::DateTime now = host::Clock::Now();
    return ActiveFrom < now && now < ActiveUntil;
}

} // namespace Orlind::App::Backend
