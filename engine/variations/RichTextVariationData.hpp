#pragma once
#include <cstdint>

#include "engine/variations/AbstractVariationData.hpp"
#include "engine/variations/VariationValues.hpp"
#include "render/FontLibrary.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Wendle::Engine {

// The snapshot of a rich-text label; alignment and style are the label's values as integers, the margin is
// (left, top, right, bottom). Applying it sets the font only when the snapshot names one.
class RichTextVariationData : public AbstractVariationData<host::RichTextLabel> {
public:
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

    void Pull(const host::RichTextLabel& label) override {
        FontSize = label.fontSize;
        AutoSizeTextContainer = label.autoSizeTextContainer;
        FontColor = label.GetColor();
        Margin = {label.margin.left, label.margin.top, label.margin.right, label.margin.bottom};
        Alignment = static_cast<int32_t>(label.alignment);
        FontStyle = static_cast<int32_t>(label.fontStyle);
        // A label without a font of its own is laid out in the default one, which the snapshot names, so that
        // restoring the defaults restores the font too.
        FontAsset = label.font.IsSet() ? label.font : host::AssetRef{host::FontLibrary::DefaultFaceFile};
        CharacterSpacing = label.characterSpacing;
        LineSpacing = label.lineSpacing;
        WordSpacing = label.wordSpacing;
        ParagraphSpacing = label.paragraphSpacing;
        EnableAutoSizing = label.enableAutoSizing;
        FontSizeMin = label.fontSizeMin;
        FontSizeMax = label.fontSizeMax;
        CharacterWidthAdjustment = label.characterWidthAdjustment;
        LineSpacingAdjustment = label.lineSpacingAdjustment;
    }
    void Push(host::RichTextLabel& label) const override {
        label.fontSize = FontSize;
        label.autoSizeTextContainer = AutoSizeTextContainer;
        label.SetColor(FontColor);
        label.margin = {Margin.x, Margin.y, Margin.z, Margin.w};
        label.alignment = static_cast<host::TextAlignmentOptions>(Alignment);
        // Only the bold and italic flags are styles of the label.
        label.fontStyle = static_cast<host::FontStyles>(FontStyle & 3);
        if (FontAsset.IsSet())
            label.font = FontAsset;
        label.characterSpacing = CharacterSpacing;
        label.lineSpacing = LineSpacing;
        label.wordSpacing = WordSpacing;
        label.paragraphSpacing = ParagraphSpacing;
        label.enableAutoSizing = EnableAutoSizing;
        label.fontSizeMin = FontSizeMin;
        label.fontSizeMax = FontSizeMax;
        label.characterWidthAdjustment = CharacterWidthAdjustment;
        label.lineSpacingAdjustment = LineSpacingAdjustment;
        label.MarkLayoutDirty();
    }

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
