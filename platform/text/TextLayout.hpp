#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "math/Math.hpp"
#include "math/Rect.hpp"
#include "text/FontFace.hpp"
#include "text/RichTextMarkup.hpp"

namespace host {

// Where lines sit in a label's rectangle: a horizontal flag (left 1, centre 2, right 4) and a vertical one
// (top 256, middle 512, bottom 1024).
enum class TextAlignmentOptions : int32_t {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    Left = 513,
    Center = 514,
    Right = 516,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028,
};

// What happens to text that does not fit the rectangle: it runs past it, or it is cut with "…" at the cut,
// or it is cut.
enum class TextOverflowModes : int32_t { Overflow = 0, Ellipsis = 1, Truncate = 2 };

// Insets of the text area from the label's rectangle.
struct TextMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TextMargins&) const = default;
    // Any field visitor (the registry's): text sits below the registry and knows nothing of it.
    template <class Visitor> void Fields(Visitor& v) {
        v.Field("left", left);
        v.Field("top", top);
        v.Field("right", right);
        v.Field("bottom", bottom);
    }
};

// The faces a text is laid out on; the bold and italic ones fall back to the regular face.
struct TextFaces {
    std::shared_ptr<const FontFace> regular, bold, italic;
    const FontFace* For(FontStyles style) const;
};

// Everything a layout depends on besides the text and the rectangle. Sizes are canvas units; the spacings
// are hundredths of an em of the character's size, added after each character, after each white space, between
// lines and after each paragraph.
struct TextLayoutSettings {
    TextFaces faces;
    float fontSize = 36;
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
    Color color;
};

// One drawn character, in the label's local space. The quad is the glyph's ink box on its baseline; a blank
// has a flat quad from its origin over its advance. `index` is its place in the source text in UTF-16 units
// (-1 for an ellipsis the layout added).
struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0;
    int lineNumber = 0;
    Vector2 origin;
    float advance = 0;
    Vector2 bottomLeft, topLeft, topRight, bottomRight;
    float pointSize = 0;
    FontStyles style = FontStyles::Normal;
    Color color;
    bool isVisible = false;
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int characterCount = 0;
    // Without its trailing white space.
    float width = 0;
    float baseline = 0;
    float ascender = 0, descender = 0;
};

struct TextLayout {
    // In logical (reading) order; characters cut by the overflow mode are not here.
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextLineInfo> lineInfo;
    // The size laid out at: the label's, or the one auto-sizing chose.
    float fontSize = 0;
    // The union of the visible characters' quads; a flat rectangle at the text's origin without any.
    Rect textBounds;
    // Unwrapped width and wrapped height of the text, margins included.
    float preferredWidth = 0, preferredHeight = 0;
    // Some text did not fit the rectangle (whether it was cut or runs past it).
    bool overflowed = false;
    int CharacterCount() const { return static_cast<int>(characterInfo.size()); }
    int LineCount() const { return static_cast<int>(lineInfo.size()); }
};

// Lays text out on real faces: HarfBuzz shapes runs of one face and direction (kerning, Arabic joining, marks),
// ICU's bidirectional algorithm orders each line, ICU's line breaking chooses where lines may wrap. The same
// face files and input give the same layout. Keeps its shaping buffers between calls; one engine serves one
// thread.
class TextLayoutEngine {
public:
    TextLayoutEngine();
    ~TextLayoutEngine();
    TextLayoutEngine(const TextLayoutEngine&) = delete;
    TextLayoutEngine& operator=(const TextLayoutEngine&) = delete;

    TextLayout LayOut(const std::vector<StyledCharacter>& text, const TextLayoutSettings& settings, const Rect& rect);

    struct Shaped;
    struct Line;

private:
    void Shape(const std::vector<StyledCharacter>& text, const TextLayoutSettings& settings, Shaped& out);
    struct Tools;
    std::unique_ptr<Tools> tools_;
};

} // namespace host
