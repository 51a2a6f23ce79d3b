/*
 * Opens a scalable font through FreeType and HarfBuzz and answers glyph lookups and ink boxes in
 * font units. Open builds the library, the face and the shaping font in that order, and the
 * destructor takes them down in reverse, as each depends on the one before. A separate lookup
 * turns a bare file name into a path inside a given folder.
 */
#include "text/FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace host {

namespace fs = std::filesystem;

std::shared_ptr<const FontFace> FontFace::Open(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        throw FontError("The font face '" + file.string() + "' is not a file.");
    // When the size cannot be read, file_size gives the largest uintmax_t, so this test refuses
    // that file too.
    if (fs::file_size(file, ec) > MaxFileBytes)
        throw FontError("The font face '" + file.string() + "' is larger than " + std::to_string(MaxFileBytes) +
                        " bytes.");
    // A throw below releases what was made so far through the destructor, which skips handles
    // still null.
    std::shared_ptr<FontFace> f(new FontFace());
    if (FT_Init_FreeType(&f->library_) != 0)
        throw FontError("FreeType cannot start.");
    if (FT_New_Face(f->library_, file.c_str(), 0, &f->face_) != 0 || !f->face_ || f->face_->units_per_EM == 0 ||
        !FT_IS_SCALABLE(f->face_))
        throw FontError("The font face '" + file.string() + "' is not a scalable font.");
    f->unitsPerEm_ = f->face_->units_per_EM;
    f->ascender_ = f->face_->ascender;
    f->descender_ = f->face_->descender;
    f->lineHeight_ = f->face_->height;
    hb_face_t* hbFace = hb_ft_face_create_referenced(f->face_);
    f->font_ = hb_font_create(hbFace);
    // The font holds its own reference to the HarfBuzz face, and that one to the FreeType face, so
    // just the local reference goes here.
    hb_face_destroy(hbFace);
    hb_ot_font_set_funcs(f->font_);
    // With 1000 units to the em, a glyph half an em wide then advances by 500.
    hb_font_set_scale(f->font_, f->unitsPerEm_, f->unitsPerEm_);
    f->boxes_.resize(static_cast<size_t>(f->face_->num_glyphs));
    return f;
}

FontFace::~FontFace() {
    if (font_)
        hb_font_destroy(font_);
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

uint32_t FontFace::GlyphOf(char32_t c) const {
    return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c));
}

GlyphBox FontFace::Box(uint32_t glyph) const {
    if (glyph >= boxes_.size())
        return {};
    auto& cached = boxes_[glyph];
    if (!cached) {
        GlyphBox box;
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            const FT_Glyph_Metrics& m = face_->glyph->metrics;
            box = {static_cast<int32_t>(m.horiBearingX), static_cast<int32_t>(m.horiBearingY),
                   static_cast<int32_t>(m.width), static_cast<int32_t>(m.height)};
        }
        // A glyph that fails to load is stored as an empty box, so it is not tried again.
        cached = box;
    }
    return *cached;
}

std::optional<fs::path> FindFontFace(const fs::path& folder, std::string_view faceFile) {
    // The length is given because the third character is a NUL, at which a plain literal would
    // end.
    if (faceFile.empty() || faceFile == "." || faceFile == ".." ||
        faceFile.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return std::nullopt;
    fs::path file = folder / fs::path(std::string(faceFile));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

} // namespace host
