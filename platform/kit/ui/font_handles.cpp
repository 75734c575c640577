/*
 * Pairs each handle type with its library's release call. The unique_ptr holders skip the call
 * when empty, and the HarfBuzz calls drop one reference, so a face stays alive while a font still
 * holds it.
 */
#include "kit/ui/font_handles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace kit {

template <>
void FontHandleRelease<FT_LibraryRec_>::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

template <>
void FontHandleRelease<FT_FaceRec_>::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

template <>
void FontHandleRelease<hb_face_t>::operator()(hb_face_t* face) const {
    hb_face_destroy(face);
}

template <>
void FontHandleRelease<hb_font_t>::operator()(hb_font_t* font) const {
    hb_font_destroy(font);
}

template <>
void FontHandleRelease<hb_buffer_t>::operator()(hb_buffer_t* buffer) const {
    hb_buffer_destroy(buffer);
}

}  // namespace kit
