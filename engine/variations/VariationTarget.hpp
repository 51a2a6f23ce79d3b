#pragma once
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

// A device class. The screen classification gives only the first four; Default_14_9 and Tresk_3_2 occur
// only as variant tags or as an explicit target.
enum class VariationTarget {
    Default_Big_43 = 0,
    Big_16_9_or_16_10 = 1,
    Small_16_9_or_16_10 = 2,
    Small_UltraWide = 3,
    Default_14_9 = 4,
    Tresk_3_2 = 5,
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::VariationTarget, {Wendle::Engine::VariationTarget::Default_Big_43, "Default_Big_43"},
                {Wendle::Engine::VariationTarget::Big_16_9_or_16_10, "Big_16_9_or_16_10"},
                {Wendle::Engine::VariationTarget::Small_16_9_or_16_10, "Small_16_9_or_16_10"},
                {Wendle::Engine::VariationTarget::Small_UltraWide, "Small_UltraWide"},
                {Wendle::Engine::VariationTarget::Default_14_9, "Default_14_9"},
                {Wendle::Engine::VariationTarget::Tresk_3_2, "Tresk_3_2"});
