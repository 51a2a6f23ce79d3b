#pragma once
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/variations/AbstractVariant.hpp"
#include "engine/variations/PageCameraViewportVariationData.hpp"
#include "engine/variations/RectTransformData.hpp"
#include "engine/variations/RichTextVariationData.hpp"
#include "engine/variations/TransformVariantData.hpp"
#include "engine/variations/UnboundVariant.hpp"
#include "engine/variations/VariationTarget.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "store/RuntimeValue.hpp"

// Stored variants of its object's transform, rect transform, rich-text label and page camera viewport,
// each tagged with a device class; when the object becomes active it applies the variant that best fits
// the screen. Its type is in the global namespace, as the scenes name it.
class Variations : public host::Component {
public:
    using VariationTarget = Wendle::Engine::VariationTarget;
    using TransformVariant = Wendle::Engine::AbstractVariant<host::SceneObject, Wendle::Engine::TransformVariantData>;
    using RectTransformVariant = Wendle::Engine::UnboundVariant<Wendle::Engine::RectTransformData>;
    using RichTextVariant = Wendle::Engine::AbstractVariant<host::RichTextLabel, Wendle::Engine::RichTextVariationData>;
    using PageCameraViewportVariant = Wendle::Engine::AbstractVariant<Wendle::Engine::PageCameraViewport,
                                                                      Wendle::Engine::PageCameraViewportVariationData>;

    std::vector<TransformVariant> transformVariants;
    std::vector<RectTransformVariant> rectVariants;
    std::vector<RichTextVariant> richTextVariants;
    std::vector<PageCameraViewportVariant> camViewportVariants;

    // Set only by the authoring side; none at start.
    static inline host::RuntimeValue<std::optional<VariationTarget>> EditorTargetOverride;

    // Classifies a screen (the device's own when a value is not given): long side over short side up to
    // 41/30 is Default_Big_43, from 17/9 Small_UltraWide, else by the diagonal (8 inches or less: small).
    static VariationTarget GetBestScreenTarget(std::optional<host::Vector2> resolution = std::nullopt,
                                               std::optional<float> dpi = std::nullopt);

    // The last variant in list order whose tag is at most the target; Default_14_9 falls back to the
    // Big_16_9_or_16_10 choice unless a variant tagged Default_14_9 is the last one up to it.
    template <class V> static V* GetVariantForTarget(std::vector<V>& variants, VariationTarget target) {
        auto lastUpTo = [&](VariationTarget t) -> V* {
            V* found = nullptr;
            for (auto& v : variants)
                if (v.GetVariationTarget() <= t)
                    found = &v;
            return found;
        };
        if (target == VariationTarget::Default_14_9) {
            V* candidate = lastUpTo(VariationTarget::Default_14_9);
            if (!candidate)
                return nullptr;
            if (candidate->GetVariationTarget() != VariationTarget::Default_14_9)
                target = VariationTarget::Big_16_9_or_16_10;
        }
        return lastUpTo(target);
    }

    void SwapToVariant(VariationTarget target);
    void SwapToDefault();

    // The list whose element type is V; none when no list matches.
    template <class V> std::vector<V>* GetVariants() {
        if constexpr (std::is_same_v<V, TransformVariant>)
            return &transformVariants;
        else if constexpr (std::is_same_v<V, RectTransformVariant>)
            return &rectVariants;
        else if constexpr (std::is_same_v<V, RichTextVariant>)
            return &richTextVariants;
        else if constexpr (std::is_same_v<V, PageCameraViewportVariant>)
            return &camViewportVariants;
        else
            return nullptr;
    }

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};
