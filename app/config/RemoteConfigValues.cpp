/*
 * Supplies the built-in top-banner aspect ratios for six device classes, as quotients such as
 * 1.7777778 for 16:9, 1.3333334 for 4:3 and 1.5 for 3:2.
 */
#include "app/config/RemoteConfigValues.hpp"

namespace Orlind::App::Backend {

std::map<Wendle::Engine::VariationTarget, float> RemoteConfigValues::DefaultTopBannerAspectRatios() {
    return {
        {VariationTarget::Default_Big_43, 1.7777778f},      {VariationTarget::Big_16_9_or_16_10, 1.3333334f},
        {VariationTarget::Small_16_9_or_16_10, 1.3333334f}, {VariationTarget::Small_UltraWide, 1.3333334f},
        {VariationTarget::Default_14_9, 1.5555556f},        {VariationTarget::Tresk_3_2, 1.5f},
    };
}

} // namespace Orlind::App::Backend
