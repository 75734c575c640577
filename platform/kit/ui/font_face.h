#pragma once

#include <string>
#include <string_view>

#include "kit/ui/font_handles.h"

namespace kit {

// One face of a font file (FreeType), shaped with HarfBuzz. Shaping is
// unhinted: advances are the font's own, in its design units, so a width at
// any size is the design width × size / unitsPerEm, exact (nothing is rounded
// to whole pixels). Not thread-safe: its owner (FontBook) serialises calls.
class FontFace {
  public:
    // Opens face `index` of the file at `path` with `library`; throws
    // std::runtime_error naming the file when it cannot be read as a font.
    FontFace(FT_LibraryRec_* library, const std::string& path, int index);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // Whether the face maps the character to a glyph of its own.
    bool hasGlyph(char32_t character) const;
    // The advance of characters [start, start + length) of `text`, shaped as
    // one run (kerning and ligatures inside it count; the text around it is
    // the shaping context), in ems.
    double shapedWidth(std::u32string_view text, std::size_t start, std::size_t length) const;

  private:
    std::string path_;
    // Declared before the HarfBuzz font that reads it, so released after it.
    FreeTypeFace face_;
    HarfBuzzFont font_;
    HarfBuzzBuffer buffer_;
    double unitsPerEm_ = 1000;
};

}  // namespace kit
