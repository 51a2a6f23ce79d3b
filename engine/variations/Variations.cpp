/*
 * Picks a device class from the screen's shape and size, then swaps in the matching variant from
 * each of four lists. Enabling the component runs the whole path, and destroying it puts the
 * defaults back. An applied variant holds the defaults it replaced, so it must be restored before
 * another one is applied.
 */
#include "engine/variations/Variations.hpp"

#include <cmath>
#include <limits>

#include "device/Device.hpp"
#include "registry/ComponentRegistry.hpp"

HOST_REGISTER_COMPONENT(Variations, "Variations");

Variations::VariationTarget Variations::GetBestScreenTarget(std::optional<host::Vector2> resolution,
                                                            std::optional<float> dpi) {
    float width = resolution ? resolution->x : static_cast<float>(host::Device::ScreenWidth());
    float height = resolution ? resolution->y : static_cast<float>(host::Device::ScreenHeight());
    float dotsPerInch = dpi ? *dpi : host::Device::Dpi();
    // An unknown density of 0 counts as an endless diagonal, so such a screen never passes as
    // small by size. 1920x1080 at 320 dpi gives about 6.9 inches, hence Small_16_9_or_16_10; at 0
    // dpi it is Big_16_9_or_16_10.
    float diagonal = dotsPerInch == 0 ? std::numeric_limits<float>::infinity()
                                      : std::sqrt(width * width + height * height) / dotsPerInch;
    float ratio = width / height;
    if (ratio < 1)
        ratio = height / width;
    if (ratio <= 41.0f / 30.0f)
        return VariationTarget::Default_Big_43;
    // Tested before the diagonal, so a wide screen of whatever size lands here: 2560x1080 has a
    // ratio of about 2.37.
    if (ratio >= 17.0f / 9.0f)
        return VariationTarget::Small_UltraWide;
    if (diagonal <= 8)
        return VariationTarget::Small_16_9_or_16_10;
    return VariationTarget::Big_16_9_or_16_10;
}

void Variations::SwapToVariant(VariationTarget target) {
    SwapToDefault();
    // The component's own values serve this class, so restoring them was enough.
    if (target == VariationTarget::Default_Big_43)
        return;
    if (auto* v = GetVariantForTarget(transformVariants, target))
        v->SwapToVariant(*this);
    if (auto* v = GetVariantForTarget(rectVariants, target))
        v->SwapToVariant(*this);
    if (auto* v = GetVariantForTarget(richTextVariants, target))
        v->SwapToVariant(*this);
    if (auto* v = GetVariantForTarget(camViewportVariants, target))
        v->SwapToVariant(*this);
}

void Variations::SwapToDefault() {
    for (auto& v : transformVariants)
        v.SwapToDefault(*this);
    for (auto& v : rectVariants)
        v.SwapToDefault(*this);
    for (auto& v : richTextVariants)
        v.SwapToDefault(*this);
    for (auto& v : camViewportVariants)
        v.SwapToDefault(*this);
}

void Variations::Fields(host::FieldVisitor& v) {
    v.Field("transformVariants", transformVariants);
    v.Field("rectVariants", rectVariants);
    v.Field("richTextVariants", richTextVariants);
    v.Field("camViewportVariants", camViewportVariants);
}

void Variations::OnEnable() {
    SwapToVariant(EditorTargetOverride ? *EditorTargetOverride : GetBestScreenTarget());
}

void Variations::OnDestroy() {
    SwapToDefault();
}
