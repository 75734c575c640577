#include "kit/ui/text_metrics.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/text.h"
#include "kit/ui/font_book.h"
#include "kit/ui/text_size_cache.h"

namespace kit {

namespace {

// Widths are sums of shaped widths; the tolerance only absorbs the rounding of
// adding them in another order.
constexpr double kTolerance = 1e-9;

// Characters that take no room of their own and stay with the character before
// them: marks, variation selectors, joiners and other format characters, controls.
bool isZeroWidthCharacter(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_CONTROL_CHAR ||
           type == U_FORMAT_CHAR || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_VARIATION_SELECTOR);
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool isParagraphBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

std::vector<std::u32string> paragraphs(const std::u32string& text) {
    std::vector<std::u32string> result;
    std::u32string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (!isParagraphBreak(c)) {
            current.push_back(c);
            continue;
        }
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
            ++i;
        }
        result.push_back(std::move(current));
        current.clear();
    }
    if (!current.empty()) {
        result.push_back(std::move(current));
    }
    return result;
}

// A piece that is kept on one line when possible: its body, then the spaces
// that follow it (which may hang past the edge).
struct Segment {
    std::u32string body;
    std::u32string spaces;
};

// ICU's line breaking (the Unicode rules, whose CJK part keeps closing
// punctuation off a line's start and opening punctuation off its end), one
// iterator per thread: an iterator is not safe to share, and is dear to make.
icu::BreakIterator& lineBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status) || !made) {
            std::fprintf(stderr, "kit: ICU has no line breaking rules (%s)\n", u_errorName(status));
            std::abort();
        }
        return made;
    }();
    return *iterator;
}

// The pieces between the places a line may break, each split into its body
// and the spaces that end it.
std::vector<Segment> lineSegments(const std::u32string& paragraph) {
    icu::UnicodeString units;
    // The scalar each UTF-16 unit belongs to, and the end.
    std::vector<std::size_t> scalarAt;
    scalarAt.reserve(paragraph.size() + 1);
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const char32_t c = paragraph[i];
        const bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        units.append(static_cast<UChar32>(valid ? c : 0xFFFD));
        scalarAt.insert(scalarAt.end(), valid && c > 0xFFFF ? 2 : 1, i);
    }
    scalarAt.push_back(paragraph.size());
    auto& breaks = lineBreaks();
    breaks.setText(units);
    std::vector<Segment> result;
    std::size_t start = 0;
    for (int32_t at = breaks.next(); at != icu::BreakIterator::DONE; at = breaks.next()) {
        const std::size_t end = scalarAt[static_cast<std::size_t>(at)];
        std::size_t bodyEnd = end;
        while (bodyEnd > start && isSpace(paragraph[bodyEnd - 1])) --bodyEnd;
        result.push_back(
            Segment{paragraph.substr(start, bodyEnd - start), paragraph.substr(bodyEnd, end - bodyEnd)});
        start = end;
    }
    // The iterator keeps a reference to its text, which goes now.
    static const icu::UnicodeString kNoText;
    breaks.setText(kNoText);
    return result;
}

// Each character (with the marks after it) a piece of its own.
std::vector<Segment> characterSegments(const std::u32string& paragraph) {
    std::vector<Segment> result;
    Segment current;
    auto flush = [&] {
        if (!current.body.empty() || !current.spaces.empty()) {
            result.push_back(std::move(current));
        }
        current = Segment{};
    };
    for (const char32_t c : paragraph) {
        if (isSpace(c)) {
            current.spaces.push_back(c);
            continue;
        }
        if (c != U'\t' && isZeroWidthCharacter(c) && current.spaces.empty()) {
            current.body.push_back(c);  // a mark stays with its base character
            continue;
        }
        flush();  // character wrapping breaks before any character
        current.body.push_back(c);
    }
    flush();
    return result;
}

std::vector<Segment> segments(const std::u32string& paragraph, LineBreakMode mode) {
    return mode == LineBreakMode::WordWrap ? lineSegments(paragraph) : characterSegments(paragraph);
}

// A piece shaped as a whole: kerning and ligatures inside it count.
double width(std::u32string_view text, const Font& font) {
    MainLoopTurn::count(MainLoopTurn::Work::CharactersMeasured, text.size());
    return FontBook::shared().width(text, font);
}

// A character of a piece cut between characters, with the marks that follow
// it, measured alone.
struct Character {
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t base = 0;
    double advance = 0;
};

std::vector<Character> charactersOf(const std::u32string& body, const Font& font) {
    std::vector<Character> result;
    for (std::size_t begin = 0; begin < body.size();) {
        std::size_t end = begin + 1;
        while (end < body.size() && body[end] != U'\t' && isZeroWidthCharacter(body[end])) ++end;
        result.push_back(Character{begin, end, body[begin],
                                   width(std::u32string_view(body).substr(begin, end - begin), font)});
        begin = end;
    }
    return result;
}

// Punctuation no line begins with: closing brackets and quotes, stops,
// commas, colons, exclamation and question marks, ellipses.
bool isClosingPunctuation(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    switch (u_getIntPropertyValue(cp, UCHAR_LINE_BREAK)) {
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
        case U_LB_INFIX_NUMERIC:
        case U_LB_NONSTARTER:
        case U_LB_INSEPARABLE:
            return true;
        case U_LB_QUOTATION:
            return u_charType(cp) == U_FINAL_PUNCTUATION;
        default:
            return false;
    }
}

// Punctuation no line ends with: opening brackets and quotes.
bool isOpeningPunctuation(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    const auto type = u_getIntPropertyValue(cp, UCHAR_LINE_BREAK);
    return type == U_LB_OPEN_PUNCTUATION ||
           (type == U_LB_QUOTATION && u_charType(cp) == U_INITIAL_PUNCTUATION);
}

// Whether a piece may be cut before its character `at` (its end always may).
bool mayCutBefore(const std::vector<Character>& characters, std::size_t at) {
    return at >= characters.size() ||
           (!isClosingPunctuation(characters[at].base) && !isOpeningPunctuation(characters[at - 1].base));
}

// Where the line that holds a too-long piece from its character `first` on
// ends: after as many characters as fit (one at least), the cut then moved
// back so that no line begins with closing or ends with opening punctuation,
// or, when no earlier cut keeps to that, forward past the marks, the line then
// wider than the box. A box narrower than the line's first character, or than
// what moving forward would add, keeps the cut where the width puts it.
std::size_t forcedCut(const std::vector<Character>& characters, std::size_t first, double maxWidth) {
    double filled = characters[first].advance;
    std::size_t cut = first + 1;
    while (cut < characters.size() &&
           (characters[cut].advance <= 0 || filled + characters[cut].advance <= maxWidth + kTolerance)) {
        filled += characters[cut].advance;
        ++cut;
    }
    if (mayCutBefore(characters, cut)) return cut;
    for (std::size_t back = cut - 1; back > first; --back) {
        if (mayCutBefore(characters, back)) return back;
    }
    if (filled > maxWidth + kTolerance) return cut;
    double added = 0;
    for (std::size_t forward = cut; forward < characters.size(); ++forward) {
        added += characters[forward].advance;
        if (added > maxWidth + kTolerance) break;
        if (mayCutBefore(characters, forward + 1)) return forward + 1;
    }
    return cut;
}

struct Line {
    std::u32string text;
    double width = 0;  // without the hanging spaces
};

std::vector<Line> layout(std::string_view utf8, const Font& font, double maxWidth, LineBreakMode mode,
                         int maxLines) {
    if (!(maxWidth > 0) || std::isinf(maxWidth)) {
        maxWidth = std::numeric_limits<double>::infinity();
    }
    std::vector<Line> lines;
    for (const auto& paragraph : paragraphs(text::toUtf32(utf8))) {
        Line line;
        double filled = 0;  // including the hanging spaces
        bool empty = true;
        auto newLine = [&] {
            lines.push_back(std::move(line));
            line = Line{};
            filled = 0;
            empty = true;
        };
        for (const auto& segment : segments(paragraph, mode)) {
            const double bodyWidth = width(segment.body, font);
            if (!empty && filled + bodyWidth > maxWidth + kTolerance) {
                newLine();
            }
            if (bodyWidth > maxWidth + kTolerance) {
                const auto characters = charactersOf(segment.body, font);
                for (std::size_t first = 0; first < characters.size();) {
                    const std::size_t cut = forcedCut(characters, first, maxWidth);
                    for (std::size_t i = first; i < cut; ++i) {
                        line.text.append(segment.body, characters[i].begin,
                                         characters[i].end - characters[i].begin);
                        filled += characters[i].advance;
                    }
                    empty = false;
                    first = cut;
                    if (first < characters.size()) {
                        line.width = filled;
                        newLine();
                    }
                }
            } else {
                line.text += segment.body;
                filled += bodyWidth;
                empty = empty && segment.body.empty();
            }
            if (!segment.body.empty()) {
                line.width = filled;
            }
            line.text += segment.spaces;
            filled += width(segment.spaces, font);
            empty = false;
        }
        lines.push_back(std::move(line));
    }
    if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) {
        lines.resize(static_cast<std::size_t>(maxLines));
    }
    return lines;
}

}  // namespace

bool isWideCharacter(char32_t c) {
    if (c > 0xFFFF) {
        // Astral planes: emoji and the CJK extensions; private use stays narrow.
        return c < 0xF0000;
    }
    const auto width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

double characterAdvance(char32_t c, const Font& font) {
    if (c != U'\t' && isZeroWidthCharacter(c)) {
        return 0;
    }
    return width(std::u32string_view(&c, 1), font);
}

double lineHeight(const Font& font) {
    return std::ceil(font.size * 1.2 - kTolerance);
}

double textWidth(std::string_view utf8, const Font& font) {
    return textSize(utf8, font).width;
}

Size textSize(std::string_view utf8, const Font& font) {
    return textSize(utf8, font, 0, LineBreakMode::WordWrap, 0);
}

std::vector<std::string> wrapText(std::string_view utf8, const Font& font, double maxWidth,
                                  LineBreakMode mode, int maxLines) {
    std::vector<std::string> result;
    for (const auto& line : layout(utf8, font, maxWidth, mode, maxLines)) {
        result.push_back(text::fromUtf32(line.text));
    }
    return result;
}

Size textSize(std::string_view utf8, const Font& font, double maxWidth, LineBreakMode mode, int maxLines) {
    if (utf8.empty()) return {};
    if (!(maxWidth > 0) || std::isinf(maxWidth)) maxWidth = 0;
    auto& cache = TextSizeCache::shared();
    std::string key =
        TextSizeCache::keyOf(utf8, font, maxWidth, static_cast<int>(mode), std::max(0, maxLines));
    if (const auto kept = cache.find(key)) return *kept;
    const auto lines = layout(utf8, font, maxWidth, mode, maxLines);
    Size size;
    for (const auto& line : lines) {
        size.width = std::max(size.width, line.width);
    }
    size.height = static_cast<double>(lines.size()) * lineHeight(font);
    cache.keep(std::move(key), size);
    return size;
}

}  // namespace kit
