#include "kit/testing/text_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kit/foundation/text.h"
#include "kit/ui/text_metrics.h"

namespace kit::testing {

namespace {

constexpr const char* kEllipsis = "…";

bool oneLine(const Label& label) {
    return label.numberOfLines() == 1;
}

// The lines a several-line label shows: those it allows that its height holds
// (one at least: a line too high for its frame still shows).
int linesShown(const Label& label) {
    const double height = lineHeight(label.drawnFont());
    const int held =
        height > 0 ? std::max(1, static_cast<int>(std::floor(label.frame().height() / height))) : 1;
    return label.numberOfLines() > 0 ? std::min(label.numberOfLines(), held) : held;
}

std::vector<std::string> wrapped(const Label& label) {
    return wrapText(label.text(), label.drawnFont(), label.frame().width(),
                    wrapModeFor(label.lineBreakMode()));
}

// The longest start of `line` that goes in `width` with a "…" after it.
std::string cut(const std::string& line, const Font& font, double width) {
    const std::u32string characters = text::toUtf32(line);
    std::u32string kept;
    for (const char32_t character : characters) {
        std::u32string longer = kept + character;
        if (std::ceil(textWidth(text::fromUtf32(longer) + kEllipsis, font)) > width) break;
        kept = std::move(longer);
    }
    return text::fromUtf32(kept) + kEllipsis;
}

}  // namespace

TextFit textFit(const Label& label) {
    TextFit fit;
    fit.givenWidth = label.frame().width();
    if (label.text().empty()) return fit;
    if (oneLine(label)) {
        fit.width = std::ceil(label.textSizeAt(label.drawnScale(), 0, 1).width);
        fit.lines = 1;
        fit.givenLines = 1;
        return fit;
    }
    // Spaces at the end of a line hang past the edge: the text's size leaves them out.
    fit.width = std::ceil(
        textSize(label.text(), label.drawnFont(), fit.givenWidth, wrapModeFor(label.lineBreakMode())).width);
    fit.lines = static_cast<int>(wrapped(label).size());
    fit.givenLines = linesShown(label);
    return fit;
}

std::string shownText(const Label& label) {
    const TextFit fit = textFit(label);
    if (fit.fits()) return label.text();
    if (oneLine(label)) return cut(label.text(), label.drawnFont(), fit.givenWidth);
    const auto lines = wrapped(label);
    std::string shown;
    for (int index = 0; index < fit.givenLines && index < static_cast<int>(lines.size()); ++index) {
        const bool last = index + 1 == fit.givenLines;
        shown += last ? cut(lines[static_cast<std::size_t>(index)], label.drawnFont(), fit.givenWidth)
                      : lines[static_cast<std::size_t>(index)];
    }
    return shown;
}

}  // namespace kit::testing
