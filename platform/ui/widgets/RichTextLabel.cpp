/*
 * Parses and lays out text on demand and caches the result. GetTextInfo takes a snapshot of the
 * inputs, compares it with the one behind the cached layout and works again only when they differ,
 * so public fields can be assigned directly. The preferred sizes go through the same path, which
 * means that a layout query can trigger the work. Setting the text or font through a method also
 * marks the surrounding layout for a rebuild.
 */
#include "ui/widgets/RichTextLabel.hpp"

#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "render/FontLibrary.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace host {

HOST_REGISTER_COMPONENT(RichTextLabel, "Host.RichTextLabel");

void RichTextLabel::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("enableAutoSizing", enableAutoSizing);
    v.Field("fontSizeMin", fontSizeMin);
    v.Field("fontSizeMax", fontSizeMax);
    v.Field("alignment", alignment);
    v.Field("enableWordWrapping", enableWordWrapping);
    v.Field("overflowMode", overflowMode);
    v.Field("margin", margin);
    v.Field("characterSpacing", characterSpacing);
    v.Field("wordSpacing", wordSpacing);
    v.Field("lineSpacing", lineSpacing);
    v.Field("paragraphSpacing", paragraphSpacing);
    v.Field("isRightToLeftText", isRightToLeftText);
    v.Field("richText", richText);
    v.Field("autoSizeTextContainer", autoSizeTextContainer);
    v.Field("characterWidthAdjustment", characterWidthAdjustment);
    v.Field("lineSpacingAdjustment", lineSpacingAdjustment);
}

// Assigning the field directly is noticed by the next GetTextInfo too, but only this call marks
// the layout groups above.
void RichTextLabel::SetText(std::string value) {
    text = std::move(value);
    SetLayoutDirty();
}

std::shared_ptr<FontAsset> RichTextLabel::GetFont() {
    // The asset is kept for as long as the path stays the same; a null result is looked up again
    // on each call.
    if (!fontAsset_ || fontAssetFor_ != font.path) {
        fontAsset_ = font.IsSet() ? FontLibrary::Asset(font.path) : FontLibrary::Default();
        fontAssetFor_ = font.path;
    }
    return fontAsset_;
}

void RichTextLabel::SetFont(std::shared_ptr<FontAsset> asset) {
    font.path = asset ? asset->name : std::string();
    fontAsset_ = std::move(asset);
    // Recorded as the path this asset belongs to, so GetFont returns the given asset instead of
    // looking the path up.
    fontAssetFor_ = font.path;
    SetLayoutDirty();
}

// Gathers the values that LayOut reads. A new setting that affects the layout has to be added both
// here and in LayOut, or changing it will leave the cached layout in use.
RichTextLabel::Inputs RichTextLabel::CurrentInputs() {
    Inputs in;
    in.text = text;
    in.font = GetFont().get();
    in.fontSize = fontSize;
    in.fontSizeMin = fontSizeMin;
    in.fontSizeMax = fontSizeMax;
    in.characterSpacing = characterSpacing;
    in.wordSpacing = wordSpacing;
    in.lineSpacing = lineSpacing;
    in.paragraphSpacing = paragraphSpacing;
    in.fontStyle = fontStyle;
    in.enableAutoSizing = enableAutoSizing;
    in.enableWordWrapping = enableWordWrapping;
    in.isRightToLeftText = isRightToLeftText;
    in.richText = richText;
    in.alignment = alignment;
    in.overflowMode = overflowMode;
    in.margin = margin;
    in.color = color_;
    auto* rt = GetRectTransform();
    in.rect = rt ? rt->GetRect() : Rect{};
    return in;
}

void RichTextLabel::LayOut(const Inputs& in) {
    // Parsing depends on these three inputs alone, so a resize or a new alignment reuses the
    // parsed text.
    if (!laidOut_ || laidOut_->text != in.text || laidOut_->fontStyle != in.fontStyle ||
        laidOut_->richText != in.richText)
        parsed_ = ParseRichText(in.text, in.fontStyle, in.richText);
    TextLayoutSettings s;
    if (in.font)
        s.faces = FontLibrary::FacesOf(*in.font);
    s.fontSize = in.fontSize;
    s.enableAutoSizing = in.enableAutoSizing;
    s.fontSizeMin = in.fontSizeMin;
    s.fontSizeMax = in.fontSizeMax;
    s.alignment = in.alignment;
    s.enableWordWrapping = in.enableWordWrapping;
    s.overflowMode = in.overflowMode;
    s.margin = in.margin;
    s.characterSpacing = in.characterSpacing;
    s.wordSpacing = in.wordSpacing;
    s.lineSpacing = in.lineSpacing;
    s.paragraphSpacing = in.paragraphSpacing;
    s.isRightToLeftText = in.isRightToLeftText;
    s.color = in.color;
    if (!s.faces.regular) {
        // Without a face nothing can be measured: the label shows nothing (the font library warned).
        layout_ = TextLayout{};
        // The requested size is still reported, although the layout is otherwise empty.
        layout_.fontSize = in.fontSize;
    } else if (TextLayoutEngine* engine = FontLibrary::Engine()) {
        layout_ = engine->LayOut(parsed_, s, in.rect);
    } else {
        // With no shared engine available, one is made for this call alone.
        TextLayoutEngine own;
        layout_ = own.LayOut(parsed_, s, in.rect);
    }
    // Stored last, because the parse check above needs the inputs of the previous layout.
    laidOut_ = in;
}

const TextLayout& RichTextLabel::GetTextInfo() {
    // Resizing the rect below can lead back here, for example through a query for the preferred
    // width. Such a call gets the layout as it stands instead of recursing.
    if (inLayout_)
        return layout_;
    Inputs in = CurrentInputs();
    if (laidOut_ && *laidOut_ == in)
        return layout_;
    inLayout_ = true;
    LayOut(in);
    if (autoSizeTextContainer) {
        // The width first, so that the height is the text's in its own unwrapped width.
        if (auto* rt = GetRectTransform()) {
            for (int axis = 0; axis < 2; ++axis) {
                // Read afresh for each axis, since setting the width may have replaced the layout
                // and with it the preferred height.
                float wanted = axis == 0 ? layout_.preferredWidth : layout_.preferredHeight;
                // The factors select one component: axis 0 gives x * 1 + y * 0, axis 1 gives y.
                // Differences up to 0.001 count as equal, so rounding does not cause another
                // resize.
                if (std::abs(rt->Size().x * (1 - axis) + rt->Size().y * axis - wanted) <= 1e-3f)
                    continue;
                rt->SetSizeWithCurrentAnchors(axis, wanted);
                Inputs resized = CurrentInputs();
                if (!(resized == *laidOut_))
                    LayOut(resized);
            }
        }
    }
    inLayout_ = false;
    return layout_;
}

void RichTextLabel::ForceMeshUpdate() {
    // Without a snapshot the text is parsed and laid out again even if no input changed, which
    // covers changes a snapshot cannot show, such as different faces behind the same font pointer.
    laidOut_.reset();
    GetTextInfo();
}

Vector3 RichTextLabel::LocalToWorld(Vector2 local) const {
    return GetObject().TransformPoint({local.x, local.y, 0});
}

float RichTextLabel::PreferredWidth() const {
    // The cast is needed because the layout is computed lazily: this const query may lay out the
    // text and, with autoSizeTextContainer, even resize the rect.
    return const_cast<RichTextLabel*>(this)->GetTextInfo().preferredWidth;
}
float RichTextLabel::PreferredHeight() const {
    return const_cast<RichTextLabel*>(this)->GetTextInfo().preferredHeight;
}

void RichTextLabel::SetLayoutDirty() {
    if (auto* r = GetRectTransform())
        LayoutRebuilder::MarkLayoutForRebuild(*r);
}

} // namespace host
