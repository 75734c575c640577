#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/font.h"
#include "kit/ui/geometry.h"

namespace kit {

// The deterministic text-metric model used by labels, buttons and every
// measuring helper. No glyphs are drawn, so sizes come from a few fixed rules
// that a test can compute by hand:
//
// Advances (per Unicode scalar value, for a font of size s):
//   - wide characters advance s: those whose East Asian Width is Wide or
//     Fullwidth (CJK ideographs, kana, hangul, full-width forms and CJK
//     punctuation such as "，" and "。") and emoji (any astral symbol);
//   - combining marks, variation selectors, zero-width joiners/spaces and
//     control characters advance 0;
//   - a tab advances like four spaces;
//   - every other character (Latin, digits, ASCII punctuation, space) advances s/2.
//   Bold and regular fonts of one size measure the same; the name plays no part.
//
// Lines: every line is lineHeight(font) = ceil(1.2 × s) high (the font's
// ascent, descent and leading together), with no spacing between lines.
//
// Layout: the text is cut into paragraphs at "\n", "\r\n", "\r", U+2028 and
// U+2029 (a break at the very end starts no further line); each paragraph is
// laid out greedily in lines no wider than the given width:
//   - WordWrap breaks after a run of spaces or on either side of a wide
//     character; a word wider than the line is broken between characters;
//   - CharWrap breaks between any two characters.
//   Spaces at the end of a line hang past the edge and do not count in its
//   width. A line always holds at least one character, so a single character
//   wider than the box still takes a line of its own. An empty paragraph is an
//   empty line. The size is the widest line × (lines × lineHeight), and
//   maxLines > 0 keeps only that many lines. A width of 0 or less (or infinity)
//   means no limit: every paragraph is one line, and its width is the sum of
//   its advances. The empty text measures 0 × 0.
// Results are exact multiples of s/2 and of the line height: callers that
// round up (ceil) get whole points.

enum class LineBreakMode { WordWrap, CharWrap };

// The advance of one character (a Unicode scalar value).
double characterAdvance(char32_t character, const Font& font);
// True for the characters that advance a full em.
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
