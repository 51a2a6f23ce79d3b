#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace host {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A glyph's ink box in font units: left bearing, top above the baseline, width and height.
struct GlyphBox {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// One face file, opened with FreeType for its metrics and with HarfBuzz for shaping. Everything it reports is
// in font units (UnitsPerEm to the em), so that layouts depend only on the file, never on hinting or a pixel
// size. Not copyable; shared by the layouts that use it.
class FontFace {
public:
    // Faces larger than this are refused before they are read.
    static constexpr uintmax_t MaxFileBytes = 64u << 20;

    // Opens the face file; throws FontError with the reason when it is missing, too large or not a font.
    static std::shared_ptr<const FontFace> Open(const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int32_t UnitsPerEm() const { return unitsPerEm_; }
    // The distance from the baseline up to the top of the tallest glyphs, down to the bottom of the deepest
    // (negative), and from one baseline to the next.
    int32_t Ascender() const { return ascender_; }
    int32_t Descender() const { return descender_; }
    int32_t LineHeight() const { return lineHeight_; }
    // The glyph of a code point; 0 (the missing glyph) when the face has none.
    uint32_t GlyphOf(char32_t c) const;
    // A glyph's ink box; empty for blanks and for a glyph id the face does not have.
    GlyphBox Box(uint32_t glyph) const;
    // HarfBuzz's font over this face, scaled to font units.
    hb_font_t* Shaper() const { return font_; }

private:
    FontFace() = default;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    int32_t unitsPerEm_ = 0, ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    // Ink boxes are read from the face on first use.
    mutable std::vector<std::optional<GlyphBox>> boxes_;
};

// The face file of that name in a folder of the app's packaged files: none when the name is not a plain file
// name (no folders, no ".."), or there is no regular file of that name.
std::optional<std::filesystem::path> FindFontFace(const std::filesystem::path& folder, std::string_view faceFile);

} // namespace host
