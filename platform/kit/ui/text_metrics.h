#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/font.h"
#include "kit/ui/geometry.h"

namespace kit {

// The text-metric model used by labels, buttons and every measuring helper.
// Nothing is drawn; widths are those of real faces, so a test compares them
// (narrower, wider, equal) or reads them from FontBook rather than by hand:
//
// Widths (font_book.h): the font's name picks a chain of faces in the fonts
// table (resources/fonts.json; the system font, "Arial" and "Helvetica" are
// Liberation Sans, Regular or Bold, then WenQuanYi Micro Hei for CJK; any
// other name is the system font), each character goes to the first face of
// the chain that has it, and each run of one face is shaped with HarfBuzz. Shaping is
// unhinted: a width is the font's design advances × size / units per em, not
// rounded to pixels, so it scales exactly with the size. Bold and regular of
// one family measure differently where their faces do.
//   - A piece kept on one line (a word, a run of spaces, a wide character) is
//     shaped as a whole, so kerning inside a word counts; a line is as wide as
//     its pieces together.
//   - characterAdvance is one character shaped alone; combining marks,
//     variation selectors, zero-width joiners/spaces and control characters
//     advance 0; a tab advances like four spaces.
//   - A character no face of the chain has is measured as its first face's
//     "missing" glyph.
//
// Lines: every line is lineHeight(font) = ceil(1.2 × s) high (the font's
// ascent, descent and leading together), with no spacing between lines; the
// faces' own heights play no part.
//
// Layout: the text is cut into paragraphs at "\n", "\r\n", "\r", U+2028 and
// U+2029 (a break at the very end starts no further line); each paragraph is
// laid out greedily in lines no wider than the given width:
//   - WordWrap breaks where the Unicode line-breaking rules allow (ICU's line
//     break iterator, Chinese): after a run of spaces, between two CJK
//     characters, after a hyphen…, but never before closing punctuation
//     ("，", "。", "、", "）", "」", "！"…) nor after opening punctuation
//     ("（", "「", "《"…), so no line begins with the one or ends with the
//     other; a piece between two breaks wider than the line is broken between
//     characters, each measured alone, by the same rule: the cut moves back
//     from where the width puts it, or, when no earlier cut keeps to the
//     rule (one character and its mark), forward past the marks, the line
//     then wider than the box. A box narrower than the line's first
//     character, or than what moving forward adds, keeps the cut where the
//     width puts it;
//   - CharWrap breaks between any two characters, punctuation or not.
//   Spaces at the end of a line hang past the edge and do not count in its
//   width. A line always holds at least one character, so a single character
//   wider than the box still takes a line of its own. An empty paragraph is an
//   empty line. The size is the widest line × (lines × lineHeight), and
//   maxLines > 0 keeps only that many lines. A width of 0 or less (or infinity)
//   means no limit: every paragraph is one line, and its width is the sum of
//   its pieces. The empty text measures 0 × 0.
// Widths are fractional: callers that round up (ceil) get whole points.
//
// Cost: time in proportion to the text (see FontBook), and a size asked for
// again (the same text, font, width, wrapping and line limit) is the one kept
// from before (TextSizeCache), not laid out again.

enum class LineBreakMode { WordWrap, CharWrap };

// The advance of one character (a Unicode scalar value).
double characterAdvance(char32_t character, const Font& font);
// True for the wide characters: East Asian Wide or Fullwidth, emoji and the
// CJK extensions.
bool isWideCharacter(char32_t character);
double lineHeight(const Font& font);

// The width of the text on unlimited lines (the widest paragraph).
double textWidth(std::string_view utf8, const Font& font);
// The size of the text on unlimited lines.
Size textSize(std::string_view utf8, const Font& font);

// The lines of the text laid out in maxWidth (UTF-8, trailing spaces kept).
std::vector<std::string> wrapText(std::string_view utf8, const Font& font, double maxWidth,
                                  LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);
// The size of the text laid out in maxWidth; see the model above.
Size textSize(std::string_view utf8, const Font& font, double maxWidth,
              LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0);

}  // namespace kit
