#pragma once

#include <memory>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_buffer_t;
struct hb_face_t;
struct hb_font_t;

namespace kit {

// Owned FreeType and HarfBuzz handles. A holder releases what it owns when it
// goes, so the order its owner declares them in is the order they are
// released in, backwards: a face after the library it was opened with, a
// HarfBuzz font after the FreeType face it reads.

// Calls the library's own release for a handle of type T (font_handles.cpp).
template <typename T>
struct FontHandleRelease {
    void operator()(T* handle) const;
};
template <>
void FontHandleRelease<FT_LibraryRec_>::operator()(FT_LibraryRec_* library) const;
template <>
void FontHandleRelease<FT_FaceRec_>::operator()(FT_FaceRec_* face) const;
template <>
void FontHandleRelease<hb_face_t>::operator()(hb_face_t* face) const;
template <>
void FontHandleRelease<hb_font_t>::operator()(hb_font_t* font) const;
template <>
void FontHandleRelease<hb_buffer_t>::operator()(hb_buffer_t* buffer) const;

template <typename T>
using FontHandle = std::unique_ptr<T, FontHandleRelease<T>>;

using FreeTypeLibrary = FontHandle<FT_LibraryRec_>;
using FreeTypeFace = FontHandle<FT_FaceRec_>;
using HarfBuzzFace = FontHandle<hb_face_t>;
using HarfBuzzFont = FontHandle<hb_font_t>;
using HarfBuzzBuffer = FontHandle<hb_buffer_t>;

}  // namespace kit
