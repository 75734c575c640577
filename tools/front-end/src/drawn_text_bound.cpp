/*
 * Shortens the strings inside JSON dumps of views and modals in place, working out each limit by
 * arithmetic from font size, line width and screen size. The walk starts at cut, which handles a
 * view through cutView and then recurses into its subviews. The limit comes from oneLine or
 * onLines, and the cutting itself ends in cutTo. cutModal uses the page-text limit for its own
 * strings and hands its fields back to cut. The methods share only the screen size, which they
 * read but never change, and the number of cut strings is summed on the way back up.
 */
#include "drawn_text_bound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "kit/foundation/text.h"
#include "kit/ui/font.h"
#include "kit/ui/text_metrics.h"
#include "text_prefix.h"

namespace frontend {

namespace {

// A dump's [name, size]: its size; nullopt for anything else.
std::optional<double> dumpedSize(const kit::Json& font) {
    if (!font.is_array() || font.size() != 2 || !font[1].is_number()) return std::nullopt;
    const double size = font[1].get<double>();
    return std::isfinite(size) ? std::optional<double>(size) : std::nullopt;
}

// The smallest size the view draws its text at: its font's, or a smaller
// run's. Nullopt for a view with no font.
std::optional<double> smallestSize(const kit::Json& dump) {
    // The smallest size has to win because more units fit on a line as the size falls: a 16 point
    // font with an 8 point run is bounded as if all of it were 8 point.
    auto smallest = dumpedSize(dump.value("font", kit::Json()));
    if (!smallest) return std::nullopt;
    if (const auto runs = dump.find("runs"); runs != dump.end() && runs->is_array()) {
        for (const auto& run : *runs) {
            if (!run.is_object()) continue;
            if (const auto size = dumpedSize(run.value("font", kit::Json())))
                smallest = std::min(*smallest, *size);
        }
    }
    return smallest;
}

// Entry `index` of a dump's [x, y] or [x, y, width, height]; 0 when there is none.
double entry(const kit::Json& dump, const char* key, std::size_t index) {
    // The 0 fallback has a meaning further on: as a width it makes oneLine use the screen's width,
    // and as a height it still leaves onLines one line.
    const auto found = dump.find(key);
    if (found == dump.end() || !found->is_array() || found->size() <= index || !(*found)[index].is_number())
        return 0;
    const double value = (*found)[index].get<double>();
    return std::isfinite(value) ? value : 0;
}

// The runs of a text cut to its first `kept` units: what lay past the cut goes.
void cutRuns(kit::Json& dump, std::size_t kept) {
    const auto runs = dump.find("runs");
    if (runs == dump.end() || !runs->is_array()) return;
    kit::Json left = kit::Json::array();
    for (auto& run : *runs) {
        const auto range = run.is_object() ? run.find("range") : run.end();
        // A run whose range can't be read as two unsigned numbers is kept untouched, since there
        // is nothing to clip it by.
        if (!run.is_object() || range == run.end() || !range->is_array() || range->size() != 2 ||
            !(*range)[0].is_number_unsigned() || !(*range)[1].is_number_unsigned()) {
            left.push_back(std::move(run));
            continue;
        }
        const auto start = (*range)[0].get<std::size_t>();
        // A range is a start and a length. With 10 units kept, [8, 5] becomes [8, 2], while [10,
        // 3] is dropped; this test also keeps the subtraction below from wrapping.
        if (start >= kept) continue;
        (*range)[1] = std::min((*range)[1].get<std::size_t>(), kept - start);
        left.push_back(std::move(run));
    }
    *runs = std::move(left);
}

// Cuts `text` to its first `units` (textPrefix16); answers whether it was cut.
bool cutTo(std::string& text, std::size_t units) {
    // The limit counts UTF-16 units, but this size is in the string's own elements, so it can be
    // compared with text.size() and passed to resize.
    const std::size_t kept = textPrefix16(text, units).size();
    if (kept == text.size()) return false;
    text.resize(kept);
    return true;
}

bool isMultiLine(const kit::Json& dump) {
    if (dump.value("class", "") == "UITextView") return true;
    // A count of 0 is multi-line too, and onLines then goes by height; a missing or non-integer
    // count means one line.
    const auto lines = dump.find("lines");
    return lines != dump.end() && lines->is_number_integer() && lines->get<std::int64_t>() != 1;
}

}  // namespace

std::size_t DrawnTextBound::oneLine(double size, double width) const {
    const double across = width > 0 ? std::min(width, screen_.width) : screen_.width;
    // The break or the hanging space that ends the line besides.
    return static_cast<std::size_t>(
               std::ceil(std::max(across, 0.0) * kUnitsPerEm / std::max(size, kSmallestSize))) +
           2;
}

std::size_t DrawnTextBound::onLines(double size, double width, double height, int lines) const {
    // Raising the size to the floor also keeps a zero or negative dumped size out of the font and
    // the division below.
    const double lineHeight = kit::lineHeight(kit::Font::systemFont(std::max(size, kSmallestSize)));
    const auto linesIn = [&](double room) {
        // The extra line allows for one that is only partly visible: 480 points of room at a line
        // height of 20 gives 25.
        return static_cast<std::size_t>(std::ceil(std::max(room, 0.0) / lineHeight)) + 1;
    };
    const std::size_t onScreen = linesIn(screen_.height);
    const std::size_t shown =
        lines > 0 ? std::min(static_cast<std::size_t>(lines), onScreen) : std::min(linesIn(height), onScreen);
    return shown * oneLine(size, width);
}

bool DrawnTextBound::cutText(kit::Json& dump, const char* key, std::size_t units) {
    const auto found = dump.find(key);
    if (found == dump.end() || !found->is_string()) return false;
    return cutTo(found->get_ref<std::string&>(), units);
}

std::size_t DrawnTextBound::cutView(kit::Json& dump) const {
    // A text of the page's own style: up to a screen full.
    const std::size_t pageText = onLines(kPageTextSize, 0, screen_.height, 0);
    std::size_t units = pageText;
    if (const auto size = smallestSize(dump)) {
        units = oneLine(*size);
        if (isMultiLine(dump)) {
            // A text view shows its text from where it is scrolled to.
            const bool textView = dump.value("class", "") == "UITextView";
            const double height =
                entry(dump, "frame", 3) + (textView ? std::max(0.0, entry(dump, "contentOffset", 1)) : 0);
            const auto lines = textView ? 0
                                        : std::clamp<std::int64_t>(dump["lines"].get<std::int64_t>(), 0,
                                                                   std::numeric_limits<int>::max());
            units = onLines(*size, entry(dump, "frame", 2), height, static_cast<int>(lines));
        }
    }
    std::size_t cuts = 0;
    if (cutText(dump, "text", units)) {
        ++cuts;
        // The runs are clipped to the length the text really has after the cut, so no readable
        // range reaches past its end.
        cutRuns(dump, kit::text::length16(dump["text"].get_ref<const std::string&>()));
    }
    cuts += cutText(dump, "placeholder", units) ? 1 : 0;
    // These keys get the page-text limit even when the view has a font.
    for (const char* key : {"title", "label", "details"}) cuts += cutText(dump, key, pageText) ? 1 : 0;
    return cuts;
}

std::size_t DrawnTextBound::cut(kit::Json& dump) const {
    if (!dump.is_object()) return 0;
    std::size_t cuts = cutView(dump);
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (auto& child : *subviews) cuts += cut(child);
    }
    return cuts;
}

std::size_t DrawnTextBound::cutModal(kit::Json& modal) const {
    if (!modal.is_object()) return 0;
    const std::size_t pageText = onLines(kPageTextSize, 0, screen_.height, 0);
    std::size_t cuts = 0;
    for (const char* key : {"title", "message"}) cuts += cutText(modal, key, pageText) ? 1 : 0;
    if (const auto buttons = modal.find("buttons"); buttons != modal.end() && buttons->is_array()) {
        for (auto& button : *buttons) {
            // Entries that aren't strings are skipped and stay in the array, so the buttons keep
            // their positions.
            if (button.is_string()) cuts += cutTo(button.get_ref<std::string&>(), pageText) ? 1 : 0;
        }
    }
    if (const auto fields = modal.find("fields"); fields != modal.end() && fields->is_array()) {
        for (auto& field : *fields) cuts += cut(field);
    }
    return cuts;
}

}  // namespace frontend
