#pragma once
#include <memory>
#include <string>
#include <vector>

#include "registry/FieldVisitor.hpp"
#include "render/FontAsset.hpp"
#include "text/RichTextMarkup.hpp"
#include "text/TextLayout.hpp"
#include "ui/Graphic.hpp"
#include "ui/layout/LayoutInterfaces.hpp"

namespace host {

// A label of rich text on a canvas, laid out on the app's fonts (see TextLayoutEngine) in its rect. It lays
// out again when its text, font, settings or rectangle changed since the last layout, on first use of any
// result; ForceMeshUpdate lays out at once. Its colour is the graphic's colour; <color> tags override it per
// character. As a layout element it prefers the unwrapped width and the wrapped height of its text.
class RichTextLabel : public Graphic, public ILayoutElement {
public:
    std::string text;
    // The font asset's name: a face file among the app's packaged fonts; none for the app's default font.
    AssetRef font;
    float fontSize = 36;
    FontStyles fontStyle = FontStyles::Normal;
    bool enableAutoSizing = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
    bool enableWordWrapping = true;
    TextOverflowModes overflowMode = TextOverflowModes::Overflow;
    TextMargins margin;
    float characterSpacing = 0;
    float wordSpacing = 0;
    float lineSpacing = 0;
    float paragraphSpacing = 0;
    bool isRightToLeftText = false;
    bool richText = true;
    // The rect takes the text's preferred width and height after each layout.
    bool autoSizeTextContainer = false;
    // Kept for the layout variations, which store and restore them; the layout does not narrow characters or
    // lines when auto-sizing.
    float characterWidthAdjustment = 0;
    float lineSpacingAdjustment = 0;

    void Fields(FieldVisitor& v) override;

    // Sets the text and asks the layout to place the label again.
    void SetText(std::string value);
    // The font asset the label is laid out in: the one set here, else the one `font` names, else the default.
    std::shared_ptr<FontAsset> GetFont();
    // Sets the font asset (none returns to the one `font` names); `font` takes its name.
    void SetFont(std::shared_ptr<FontAsset> asset);

    void ForceMeshUpdate();
    const TextLayout& GetTextInfo();
    int CharacterCount() { return GetTextInfo().CharacterCount(); }
    int LineCount() { return GetTextInfo().LineCount(); }
    // The size laid out at: fontSize, or the one auto-sizing chose.
    float ResolvedFontSize() { return GetTextInfo().fontSize; }
    Rect TextBounds() { return GetTextInfo().textBounds; }
    Vector2 RenderedSize() { return GetTextInfo().textBounds.size(); }
    // Asks the layout to place the label again, after its settings were changed in place.
    void MarkLayoutDirty() { SetLayoutDirty(); }
    // A point of the label's local space in world space.
    Vector3 LocalToWorld(Vector2 local) const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

protected:
    void OnEnable() override { SetLayoutDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

private:
    struct Inputs {
        std::string text;
        const FontAsset* font = nullptr;
        float fontSize, fontSizeMin, fontSizeMax, characterSpacing, wordSpacing, lineSpacing, paragraphSpacing;
        FontStyles fontStyle;
        bool enableAutoSizing, enableWordWrapping, isRightToLeftText, richText;
        TextAlignmentOptions alignment;
        TextOverflowModes overflowMode;
        TextMargins margin;
        Color color;
        Rect rect;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs();
    void LayOut(const Inputs& inputs);
    void SetLayoutDirty();

    std::shared_ptr<FontAsset> fontAsset_;
    std::string fontAssetFor_;
    std::optional<Inputs> laidOut_;
    std::vector<StyledCharacter> parsed_;
    TextLayout layout_;
    bool inLayout_ = false;
};

} // namespace host

HOST_ENUM_NAMES(host::TextAlignmentOptions, {host::TextAlignmentOptions::TopLeft, "TopLeft"},
                {host::TextAlignmentOptions::Top, "Top"}, {host::TextAlignmentOptions::TopRight, "TopRight"},
                {host::TextAlignmentOptions::Left, "Left"}, {host::TextAlignmentOptions::Center, "Center"},
                {host::TextAlignmentOptions::Right, "Right"}, {host::TextAlignmentOptions::BottomLeft, "BottomLeft"},
                {host::TextAlignmentOptions::Bottom, "Bottom"},
                {host::TextAlignmentOptions::BottomRight, "BottomRight"});
HOST_ENUM_NAMES(host::TextOverflowModes, {host::TextOverflowModes::Overflow, "Overflow"},
                {host::TextOverflowModes::Ellipsis, "Ellipsis"}, {host::TextOverflowModes::Truncate, "Truncate"});
HOST_ENUM_NAMES(host::FontStyles, {host::FontStyles::Normal, "Normal"}, {host::FontStyles::Bold, "Bold"},
                {host::FontStyles::Italic, "Italic"}, {host::FontStyles::BoldItalic, "BoldItalic"});
