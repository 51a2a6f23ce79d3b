#pragma once
#include <cstdint>

#include "engine/variations/VariationValues.hpp"

namespace Wendle::Engine {

// The snapshot of a rich-text label; alignment and style are the text platform's values as integers.
// The host has no rich-text label yet, so these variants are kept as data (see UnboundVariant).
struct RichTextVariationData {
    static constexpr const char* VariedName = "rich-text label";

    float FontSize = 0;
    bool AutoSizeTextContainer = false;
    host::Color FontColor;
    Float4 Margin;
    int32_t Alignment = 0;
    int32_t FontStyle = 0;
    host::AssetRef FontAsset;
    float CharacterSpacing = 0;
    float LineSpacing = 0;
    float WordSpacing = 0;
    float ParagraphSpacing = 0;
    bool EnableAutoSizing = false;
    float FontSizeMin = 0;
    float FontSizeMax = 0;
    float CharacterWidthAdjustment = 0;
    float LineSpacingAdjustment = 0;

    void Fields(host::FieldVisitor& v) {
        v.Field("FontSize", FontSize);
        v.Field("AutoSizeTextContainer", AutoSizeTextContainer);
        v.Field("FontColor", FontColor);
        v.Field("Margin", Margin);
        v.Field("Alignment", Alignment);
        v.Field("FontStyle", FontStyle);
        v.Field("FontAsset", FontAsset);
        v.Field("CharacterSpacing", CharacterSpacing);
        v.Field("LineSpacing", LineSpacing);
        v.Field("WordSpacing", WordSpacing);
        v.Field("ParagraphSpacing", ParagraphSpacing);
        v.Field("EnableAutoSizing", EnableAutoSizing);
        v.Field("FontSizeMin", FontSizeMin);
        v.Field("FontSizeMax", FontSizeMax);
        v.Field("CharacterWidthAdjustment", CharacterWidthAdjustment);
        v.Field("LineSpacingAdjustment", LineSpacingAdjustment);
    }
};

} // namespace Wendle::Engine
