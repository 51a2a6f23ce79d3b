/*
 * Checks how a screen is sorted into a class by shape and physical size, how that class picks one
 * variant from a list, and how the pick is applied to an object and undone. The screen and density
 * are global device state, and a component applies its variant while its scene is built, so tests
 * set the device before they build. From then on SwapToVariant and SwapToDefault move the object
 * between the variant's values and its own. Many checks guard the same rule: the object's own
 * values must survive any sequence of swaps.
 */
#include <gtest/gtest.h>

#include "device/Device.hpp"
#include "engine/variations/Variations.hpp"
#include "log/Log.hpp"
#include "objects/World.hpp"
#include "render/FontLibrary.hpp"
#include "runtime/Runtime.hpp"
#include "scenes/SceneFile.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using VT = Wendle::Engine::VariationTarget;
using Json = nlohmann::ordered_json;

namespace {

TEST(Variations, TheScreenIsClassedByItsShapeAndSize) {
    host::Runtime runtime;
    struct Case {
        float width, height;
        std::optional<float> dpi;
        VT expected;
    };
    // The ratio of long to short side is judged first, so portrait and landscape agree. At most
    // 41/30 or at least 17/9 settles the class whatever the density; both ends are tested close to
    // or on the limit. Only the shapes between them need the diagonal in inches: 1920 x 1080 has
    // about 2203 pixels, which is 5.0 inches at 440 dpi (small) and 13.8 at 160 (big). The last
    // two rows show that the limit lies between 7.5 and 9.4 inches.
    for (const Case& c : {
             Case{2048, 1536, 264, VT::Default_Big_43}, Case{1536, 2048, 264, VT::Default_Big_43},
             Case{1366, 1000, 100, VT::Default_Big_43},  // 1.366: at most 41/30
             Case{2400, 1080, 400, VT::Small_UltraWide}, // 2.22, whatever its size
             Case{2400, 1080, 50, VT::Small_UltraWide},
             Case{1700, 900, 50, VT::Small_UltraWide}, // 1.8889: at least 17/9
             Case{1920, 1080, 440, VT::Small_16_9_or_16_10}, Case{1080, 1920, 440, VT::Small_16_9_or_16_10},
             Case{1920, 1080, 160, VT::Big_16_9_or_16_10},
             Case{1920, 1080, 0, VT::Big_16_9_or_16_10},     // no density: an infinite diagonal
             Case{2560, 1600, 320, VT::Big_16_9_or_16_10},   // 16:10 at 320 dpi: 9.4 inches
             Case{2560, 1600, 400, VT::Small_16_9_or_16_10}, // 7.5 inches
         }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(Variations::GetBestScreenTarget(host::Vector2{c.width, c.height}, c.dpi), c.expected);
    }
    // No density has been set yet, and none is needed: 2048 / 1536 = 1.33 is decided by shape
    // alone.
    host::Device::SetScreen(2048, 1536);
    EXPECT_EQ(Variations::GetBestScreenTarget(), VT::Default_Big_43) << "the device's own screen";
    host::Device::SetScreen(1920, 1080);
    host::Device::SetDpi(160);
    EXPECT_EQ(Variations::GetBestScreenTarget(), VT::Big_16_9_or_16_10);
    // The two arguments fall back separately: without a size the device's 1920 x 1080 is used,
    // while the given 440 dpi replaces the device's 160.
    EXPECT_EQ(Variations::GetBestScreenTarget(std::nullopt, 440.0f), VT::Small_16_9_or_16_10);
}

TEST(Variations, TheVariantForATargetIsTheLastOneUpToIt) {
    struct Case {
        std::vector<VT> tags;
        VT target;
        int expected; // index, -1 for none
    };
    // Targets are compared by their order in the enum, but among those not above the wanted one
    // the last in the list wins, not the closest. In the second row Big wins over Small because it
    // comes later, and in the seventh a later 14:9 entry beats an exact match. When every entry
    // lies above the target there is no variant.
    for (const Case& c : {
             Case{{VT::Big_16_9_or_16_10, VT::Small_16_9_or_16_10}, VT::Small_UltraWide, 1},
             Case{{VT::Small_16_9_or_16_10, VT::Big_16_9_or_16_10}, VT::Small_UltraWide, 1},
             Case{{VT::Small_16_9_or_16_10, VT::Small_UltraWide}, VT::Big_16_9_or_16_10, -1},
             Case{{VT::Big_16_9_or_16_10, VT::Small_UltraWide}, VT::Default_14_9, 0},
             Case{{VT::Default_14_9}, VT::Default_14_9, 0},
             Case{{VT::Tresk_3_2, VT::Tresk_3_2}, VT::Default_14_9, -1},
             Case{{VT::Tresk_3_2, VT::Default_14_9}, VT::Tresk_3_2, 1},
             Case{{}, VT::Small_UltraWide, -1},
         }) {
        std::vector<Variations::TransformVariant> variants(c.tags.size());
        for (size_t i = 0; i < c.tags.size(); ++i)
            variants[i].variationTarget = c.tags[i];
        auto* chosen = Variations::GetVariantForTarget(variants, c.target);
        // The result points into the vector, so subtracting its start gives the index. A null
        // result is mapped to -1 before any pointer arithmetic.
        EXPECT_EQ(chosen ? chosen - variants.data() : -1, c.expected)
            << "target " << host::EnumToString(c.target) << ", " << c.tags.size() << " variants";
    }
}

// The runtime is a member, so it exists before Build() creates the scene and outlives the test
// body. The object pointer is kept apart from the component, because one test destroys the
// component and then looks at the object.
class VariationsOnAnObject : public ::testing::Test {
protected:
    // An object at (1, 2, 3) with a transform variant for small 16:9 screens at (10, 20, 30), scale 2.
    Variations& Build(const Json& extra = Json::object()) {
        Json fields = {{"transformVariants",
                        {{{"storedData",
                           {{"localPosition", {10, 20, 30}},
                            {"localScale", {2, 2, 2}},
                            {"localRotation", {{"x", 0}, {"y", 0}, {"z", 0.70710677}, {"w", 0.70710677}}}}},
                          {"variationTarget", "Small_16_9_or_16_10"},
                          {"currentlyReplacesDefaultParameters", false}}}}};
        // update() replaces whole top-level keys: an extra "transformVariants" takes the place of
        // the list above, while other keys are added beside it.
        fields.update(extra);
        host::SceneBuilder builder("Page");
        auto& o = builder.Object("Artwork");
        // The position is set before the scene is built, so (1, 2, 3) is what the component finds
        // as the default when it becomes active.
        o.SetLocalPosition({1, 2, 3});
        object = &o;
        auto& v = builder.Add<Variations>(o, fields);
        builder.Build();
        return v;
    }
    host::Runtime rt;
    host::SceneObject* object = nullptr;
};

TEST_F(VariationsOnAnObject, BecomingActiveAppliesTheVariantOfTheScreenOnce) {
    // 1920 x 1080 at 440 dpi is a small 16:9 screen, the class the stored variant is meant for, so
    // building alone must apply it.
    host::Device::SetScreen(1920, 1080);
    host::Device::SetDpi(440);
    Variations& v = Build();
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{10, 20, 30}));
    EXPECT_EQ(object->LocalScale(), (host::Vector3{2, 2, 2}));
    EXPECT_TRUE(v.transformVariants[0].currentlyReplacesDefaultParameters);

    // Both calls resolve to the variant already in place, the second because ultra-wide accepts
    // the last variant up to it. Neither may take the current values for the defaults, or
    // SwapToDefault() would return to (10, 20, 30) instead of (1, 2, 3).
    v.SwapToVariant(VT::Small_16_9_or_16_10);
    v.SwapToVariant(VT::Small_UltraWide);
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{10, 20, 30})) << "applied twice, changed once";

    v.SwapToDefault();
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{1, 2, 3}));
    EXPECT_EQ(object->LocalScale(), (host::Vector3{1, 1, 1}));
    EXPECT_EQ(object->LocalRotation(), host::Quaternion{});
    // After the restore the stored values must be the variant's own; if the defaults had been left
    // there, the next swap would change nothing.
    EXPECT_EQ(v.transformVariants[0].storedData->localPosition, (host::Vector3{10, 20, 30}));

    // The variant is applied again first, so that the 4:3 call has something to undo. The big
    // class then finds nothing, because the only variant is for the small class, which comes after
    // it in the order.
    v.SwapToVariant(VT::Small_16_9_or_16_10);
    v.SwapToVariant(VT::Default_Big_43);
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{1, 2, 3})) << "the 4:3 class only restores the defaults";
    v.SwapToVariant(VT::Big_16_9_or_16_10);
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{1, 2, 3})) << "no variant up to the big class";
}

TEST_F(VariationsOnAnObject, TheAuthoringOverrideWinsAndDestructionRestoresTheDefaults) {
    // This screen is in the 4:3 class, which would leave the object at its defaults. The moved
    // object therefore proves that the override was used.
    host::Device::SetScreen(2048, 1536);
    Variations::EditorTargetOverride = VT::Small_UltraWide;
    Variations& v = Build();
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{10, 20, 30}));
    // The step lets the destruction finish before the object is checked. v must not be used after
    // it; the object itself stays alive.
    host::Destroy(&v);
    rt.Step();
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{1, 2, 3}));
}

TEST_F(VariationsOnAnObject, AVariantWhoseComponentIsMissingIsSkippedWithAWarning) {
    // The capture comes before Build(), because the warnings are written while the scene is built.
    host::LogCapture log;
    host::Device::SetScreen(1920, 1080);
    host::Device::SetDpi(440);
    Json richText = {{"storedData", {{"FontSize", 42}}}, {"variationTarget", "Small_16_9_or_16_10"}};
    // Big comes before small in the order, so this variant is also chosen on a small screen. Its
    // warning is expected even though it stores no values.
    Json viewport = {{"storedData", nullptr}, {"variationTarget", "Big_16_9_or_16_10"}};
    Build({{"richTextVariants", Json::array({richText})}, {"camViewportVariants", Json::array({viewport})}});
    EXPECT_EQ(object->LocalPosition(), (host::Vector3{10, 20, 30})) << "the transform variant still applies";
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "Variations on Artwork: there is no rich-text label to vary; the variant is skipped."))
        << log.Dump();
    EXPECT_TRUE(log.Contains("there is no page camera viewport to vary"));
    auto& v = *object->GetComponent<Variations>();
    EXPECT_EQ(v.richTextVariants[0].storedData->FontSize, 42.0f) << "the authored data is kept";
    // The lookup by type returns the component's own list, not a copy, and null for a type that
    // has no list.
    EXPECT_EQ(v.GetVariants<Variations::RichTextVariant>(), &v.richTextVariants);
    EXPECT_EQ(v.GetVariants<int>(), nullptr);
}

TEST_F(VariationsOnAnObject, AVariantClaimingToReplaceTheDefaultsWithoutStoredValuesIsRefused) {
    host::LogCapture log;
    host::Device::SetScreen(1920, 1080);
    host::Device::SetDpi(440);
    Json empty = {{"storedData", nullptr},
                  {"variationTarget", "Small_16_9_or_16_10"},
                  {"currentlyReplacesDefaultParameters", true}};
    Variations& v = Build({{"transformVariants", Json::array({empty})}});
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "Variations on Artwork: a transform variant claims to replace the defaults but stores "
                             "no values; it is refused and the defaults are kept."))
        << log.Dump();
    auto& variant = v.transformVariants[0];
    // The second pass starts from whatever the first left behind, so a refusal that held only once
    // would show up. Each pass goes through every way the empty variant could reach the object: a
    // direct swap, its own reset, the restore and a swap from another class.
    for (int step = 0; step < 2; ++step) {
        v.SwapToVariant(VT::Small_16_9_or_16_10);
        variant.Reset(v);
        v.SwapToDefault();
        v.SwapToVariant(VT::Small_UltraWide);
        EXPECT_EQ(object->LocalPosition(), (host::Vector3{1, 2, 3})) << "the defaults are kept";
        EXPECT_EQ(object->LocalScale(), (host::Vector3{1, 1, 1}));
    }
}

TEST_F(VariationsOnAnObject, TheRichTextVariantRestylesItsLabelAndRestoresItExactly) {
    host::FontLibrary::SetFolder("/usr/share/fonts/truetype/dejavu");
    // A ratio of 2.22 is ultra-wide at any density, so this test sets no dpi.
    host::Device::SetScreen(2400, 1080); // ultra-wide
    host::SceneBuilder builder("Page");
    auto& o = builder.Object("Caption");
    builder.Add<host::RectTransform>(o, {{"sizeDelta", {300, 100}}});
    auto& label = builder.Add<host::RichTextLabel>(
        o, {{"text", "The owl hoots"}, {"fontSize", 36}, {"alignment", "TopLeft"}, {"color", {1, 1, 1, 1}}});
    // Alignment and font style are stored as plain numbers; the checks below expect 514 to arrive
    // as Center and 1 as Bold.
    Json variant = {{"storedData",
                     {{"FontSize", 24},
                      {"FontColor", {1, 0.5, 0, 1}},
                      {"Margin", {{"x", 10}, {"y", 5}, {"z", 10}, {"w", 0}}},
                      {"Alignment", 514},
                      {"FontStyle", 1},
                      {"FontAsset", {{"asset", "DejaVuSans-Oblique.ttf"}}},
                      {"LineSpacing", 20},
                      {"EnableAutoSizing", false},
                      {"FontSizeMin", 12},
                      {"FontSizeMax", 30}}},
                    {"variationTarget", "Small_UltraWide"}};
    auto& v = builder.Add<Variations>(o, {{"richTextVariants", Json::array({variant})}});
    builder.Build();

    // Run once after the build and once after a repeated swap, which must leave the label as it
    // was.
    auto applied = [&] {
        EXPECT_FLOAT_EQ(label.fontSize, 24);
        EXPECT_EQ(label.alignment, host::TextAlignmentOptions::Center);
        EXPECT_EQ(label.GetColor(), (host::Color{1, 0.5f, 0, 1}));
        EXPECT_EQ(label.margin, (host::TextMargins{10, 5, 10, 0}));
        EXPECT_EQ(label.fontStyle, host::FontStyles::Bold);
        EXPECT_EQ(label.font.path, "DejaVuSans-Oblique.ttf");
        EXPECT_FLOAT_EQ(label.lineSpacing, 20);
        const auto& info = label.GetTextInfo();
        EXPECT_FLOAT_EQ(info.fontSize, 24) << "laid out in the variant's size";
        // The gaps below are taken from the first and last character of the whole text, which
        // means something only when both are on the same line.
        ASSERT_EQ(info.LineCount(), 1);
        // The 300-unit rectangle runs from -150 to 150, and the margins of 10 narrow it to -140 to
        // 140. The gap before the first character and the gap after the end of the last must be
        // equal for centred text.
        float left = info.characterInfo.front().origin.x - (-150 + 10);
        float right = (150 - 10) - (info.characterInfo.back().origin.x + info.characterInfo.back().advance);
        EXPECT_NEAR(left, right, 1e-3) << "centred between the margins";
    };
    applied();
    v.SwapToVariant(VT::Small_UltraWide);
    applied();

    v.SwapToDefault();
    EXPECT_FLOAT_EQ(label.fontSize, 36);
    EXPECT_EQ(label.alignment, host::TextAlignmentOptions::TopLeft);
    EXPECT_EQ(label.GetColor(), (host::Color{1, 1, 1, 1}));
    EXPECT_EQ(label.margin, host::TextMargins{});
    EXPECT_EQ(label.fontStyle, host::FontStyles::Normal);
    // The label was authored without a font, so the restore has to name the default one; otherwise
    // the variant's oblique face could stay in place.
    EXPECT_EQ(label.font.path, "DejaVuSans.ttf") << "the default font, named";
    // Reading the text info again shows that the layout was redone at 36 and not just the field
    // reset. Without margins the first character starts at the rectangle's edge, -150.
    EXPECT_FLOAT_EQ(label.GetTextInfo().fontSize, 36);
    EXPECT_NEAR(label.GetTextInfo().characterInfo.front().origin.x, -150, 1e-3) << "back at the left edge";
    EXPECT_FLOAT_EQ(v.richTextVariants[0].storedData->FontSize, 24) << "the variant's values are kept";
}

} // namespace
