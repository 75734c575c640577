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
    return FontBook::shared().width(text, font);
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
                // Too long for any line: break it between characters, each
                // measured alone with the marks that follow it.
                const std::u32string& body = segment.body;
                for (std::size_t i = 0; i < body.size(); ++i) {
                    std::size_t end = i + 1;
                    while (end < body.size() && body[end] != U'\t' && isZeroWidthCharacter(body[end])) ++end;
                    const double advance = width(std::u32string_view(body).substr(i, end - i), font);
                    if (!empty && advance > 0 && filled + advance > maxWidth + kTolerance) {
                        newLine();
                    }
                    line.text.append(body, i, end - i);
                    filled += advance;
                    empty = false;
                    i = end - 1;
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
