/*
 * Stores text beside two arrays, one of fonts and one of colours, with an entry for each UTF-16
 * code unit. The arrays must stay equally long, since length() reads the fonts and runs() indexes
 * both with it. Ranges are therefore in code units, while size() walks whole scalars and has to
 * convert between the two. An empty entry means the caller's own font or colour applies.
 */
#include "kit/ui/attributed_string.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/text.h"
#include "kit/ui/font_book.h"

namespace kit {

AttributedString::AttributedString(std::string text, std::optional<Font> font, std::optional<Color> color)
    : text_(std::move(text)) {
    // Counted in UTF-16 units, not bytes: a letter and an emoji outside the basic plane take three
    // entries, one and two.
    const std::size_t units = text::length16(text_);
    fonts_.assign(units, font);
    colors_.assign(units, color);
}

void AttributedString::addFont(const Font& font, Range range) {
    // Clamping first keeps both iterators inside the array when the range runs past the end.
    const Range r = range.clamped(length());
    std::fill(fonts_.begin() + static_cast<std::ptrdiff_t>(r.location),
              fonts_.begin() + static_cast<std::ptrdiff_t>(r.end()), font);
}

void AttributedString::addColor(const Color& color, Range range) {
    const Range r = range.clamped(length());
    std::fill(colors_.begin() + static_cast<std::ptrdiff_t>(r.location),
              colors_.begin() + static_cast<std::ptrdiff_t>(r.end()), color);
}

void AttributedString::append(const AttributedString& other) {
    text_ += other.text_;
    fonts_.insert(fonts_.end(), other.fonts_.begin(), other.fonts_.end());
    colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
}

// An empty answer means either that no font is set there or that the index is past the end.
std::optional<Font> AttributedString::fontAt(std::size_t index) const {
    return index < fonts_.size() ? fonts_[index] : std::nullopt;
}

std::optional<Color> AttributedString::colorAt(std::size_t index) const {
    return index < colors_.size() ? colors_[index] : std::nullopt;
}

// Extends the last run while both font and colour match, else starts a new one. Four units with a
// colour on the middle two give runs at 0, 1 and 3, of lengths 1, 2 and 1. Empty text gives no
// runs.
std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> result;
    for (std::size_t i = 0; i < length(); ++i) {
        if (!result.empty() && result.back().font == fonts_[i] && result.back().color == colors_[i]) {
            ++result.back().range.length;
        } else {
            result.push_back(Run{{i, 1}, fonts_[i], colors_[i]});
        }
    }
    return result;
}

// Takes one of three ways: a single font goes straight to textSize(), mixed fonts that fit are
// summed line by line here, and mixed fonts that must wrap are measured in the largest font.
Size AttributedString::size(const Font& base, double maxWidth, LineBreakMode mode, int maxLines) const {
    if (text_.empty()) return {};
    // Each scalar with the font of its first code unit.
    const std::u32string scalars = text::toUtf32(text_);
    std::vector<Font> fonts;
    fonts.reserve(scalars.size());
    std::size_t unit = 0;
    for (const char32_t c : scalars) {
        fonts.push_back(unit < fonts_.size() && fonts_[unit] ? *fonts_[unit] : base);
        // Scalars from 0x10000 up take two code units, so unit stays in step with fonts_. For a
        // letter, an emoji and a letter it reads entries 0, 1 and 3.
        unit += c >= 0x10000 ? 2 : 1;
    }
    const bool uniform =
        std::all_of(fonts.begin(), fonts.end(), [&](const Font& f) { return f == fonts.front(); });
    if (uniform) return textSize(text_, fonts.front(), maxWidth, mode, maxLines);

    // One line per paragraph, each as high as its largest font.
    struct Line {
        double width = 0;
        double height = 0;
    };
    std::vector<Line> lines;
    Line current;
    // Tells a line that has begun from none at all, so text ending in a line break gets no extra
    // empty line.
    bool open = false;
    // Each run of one font is shaped as a whole.
    std::size_t runStart = 0;
    // Adds the width of the scalars from runStart up to end, all in one font, and starts the next
    // run there. An empty run adds nothing.
    auto endRun = [&](std::size_t end) {
        if (end > runStart) {
            current.width += FontBook::shared().width(
                std::u32string_view(scalars).substr(runStart, end - runStart), fonts[runStart]);
        }
        runStart = end;
    };
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        const char32_t c = scalars[i];
        if (c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029) {
            endRun(i);
            // The next run starts after the separator, so the separator itself adds no width.
            runStart = i + 1;
            // A blank line has no characters to give it a height, so it takes that of its
            // separator's font.
            if (!open) current.height = lineHeight(fonts[i]);
            lines.push_back(current);
            current = {};
            open = false;
            // A carriage return followed by a line feed is one break; without this skip it would
            // add a blank line.
            if (c == U'\r' && i + 1 < scalars.size() && scalars[i + 1] == U'\n') {
                ++i;
                runStart = i + 1;
            }
            continue;
        }
        if (i > runStart && !(fonts[i] == fonts[runStart])) endRun(i);
        current.height = std::max(current.height, lineHeight(fonts[i]));
        open = true;
    }
    endRun(scalars.size());
    if (open) lines.push_back(current);

    // Zero, negative and infinite widths mean no limit, and then the result of fits is not used.
    const bool limited = maxWidth > 0 && std::isfinite(maxWidth);
    const bool fits =
        std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= maxWidth; });
    if (limited && !fits) {
        const Font largest = *std::max_element(fonts.begin(), fonts.end(),
                                               [](const Font& a, const Font& b) { return a.size < b.size; });
        return textSize(text_, largest, maxWidth, mode, maxLines);
    }
    // Lines past the limit count towards neither width nor height; a maxLines of 0 keeps them all.
    if (maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) lines.resize(maxLines);
    Size result;
    // The widest line sets the width and the heights add up: lines of 40 × 18 and 60 × 20 give 60
    // × 38.
    for (const Line& line : lines) {
        result.width = std::max(result.width, line.width);
        result.height += line.height;
    }
    return result;
}

}  // namespace kit
