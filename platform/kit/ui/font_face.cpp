#include "kit/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <stdexcept>

#include "kit/foundation/blocking_call.h"

namespace kit {

FontFace::FontFace(FT_LibraryRec_* library, const std::string& path, int index) : path_(path) {
    FT_Face opened = nullptr;
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a font file opened", CallSite::current());
    const FT_Error error = FT_New_Face(library, path.c_str(), index, &opened);
    face_.reset(opened);
    if (error != 0 || face_ == nullptr) {
        const char* reason = FT_Error_String(error);
        throw std::runtime_error(
            "kit: cannot open the font face " + path + " (face " + std::to_string(index) +
            "): " + (reason != nullptr ? reason : "FreeType error " + std::to_string(error)));
    }
    if (face_->units_per_EM == 0) {
        throw std::runtime_error("kit: the font face " + path +
                                 " has no outlines to measure (no units per em)");
    }
    // HarfBuzz reads the tables through FreeType and shapes with its own
    // (OpenType) functions at a scale of one unit per design unit: unhinted.
    // The font keeps its own reference to the HarfBuzz face.
    const HarfBuzzFace face(hb_ft_face_create_referenced(face_.get()));
    font_.reset(hb_font_create(face.get()));
    unitsPerEm_ = face_->units_per_EM;
    hb_font_set_scale(font_.get(), face_->units_per_EM, face_->units_per_EM);
    hb_font_make_immutable(font_.get());
    buffer_.reset(hb_buffer_create());
}

bool FontFace::hasGlyph(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(font_.get(), character, &glyph) != 0 && glyph != 0;
}

double FontFace::shapedWidth(std::u32string_view text, std::size_t start, std::size_t length) const {
    if (length == 0) return 0;
    hb_buffer_clear_contents(buffer_.get());
    hb_buffer_add_utf32(buffer_.get(), reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(length));
    hb_buffer_guess_segment_properties(buffer_.get());
    // A mark cut from its base by a change of face gets no dotted circle.
    hb_buffer_set_flags(buffer_.get(), HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE);
    // Measured left to right whatever the script: only the sum of advances counts.
    hb_buffer_set_direction(buffer_.get(), HB_DIRECTION_LTR);
    hb_shape(font_.get(), buffer_.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_.get(), &count);
    long long sum = 0;
    for (unsigned i = 0; i < count; ++i) sum += positions[i].x_advance;
    return static_cast<double>(sum) / unitsPerEm_;
}

}  // namespace kit
