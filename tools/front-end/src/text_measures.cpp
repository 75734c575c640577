/*
 * Adds to a view's dump the width of the text it shows and, for a label of several lines, the
 * lines themselves. addTo() chooses the text, builds a key from what the measure depends on, and
 * looks in this turn's table, then in last turn's, and measures only when both lack it. endTurn()
 * has to close each turn: it turns this turn's table into last turn's, so a measure that a whole
 * turn did not ask for is dropped. The caller's font table is filled along the way, whether or not
 * the measure was kept.
 */
#include "text_measures.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "kit/foundation/text.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/font_book.h"
#include "kit/ui/text_metrics.h"

namespace frontend {

namespace {

// A dump's [name, size]; nullopt for anything else.
std::optional<kit::Font> dumpedFont(const kit::Json& font) {
    if (!font.is_array() || font.size() != 2 || !font[0].is_string() || !font[1].is_number())
        return std::nullopt;
    return kit::Font::named(font[0].get<std::string>(), font[1].get<double>());
}

// A run of the dump in a font of its own: its UTF-16 range.
struct FontRun {
    kit::Font font;
    std::size_t start = 0;
    std::size_t length = 0;
};

// Besides reading the runs, enters the font of each one it keeps in `fonts`; addTo() calls it for
// that effect alone. A run without a readable font or a range of two unsigned numbers is skipped,
// and the others still count.
std::vector<FontRun> fontRuns(const kit::Json& runs, kit::Json& fonts) {
    std::vector<FontRun> result;
    if (!runs.is_array()) return result;
    for (const auto& run : runs) {
        const auto font = dumpedFont(run.value("font", kit::Json()));
        const auto range = run.value("range", kit::Json());
        if (!font || !range.is_array() || range.size() != 2 || !range[0].is_number_unsigned() ||
            !range[1].is_number_unsigned()) {
            continue;
        }
        result.push_back({*font, range[0].get<std::size_t>(), range[1].get<std::size_t>()});
        fonts[font->name] = kit::FontBook::shared().tableFontFor(font->name);
    }
    return result;
}

// The text's width on one line, its runs (ranges counted from `offset`) in their own fonts.
double oneLineWidth(const std::string& text, const kit::Font& font, const std::vector<FontRun>& runs,
                    std::size_t offset = 0) {
    if (runs.empty()) return kit::textWidth(text, font);
    kit::AttributedString attributed(text);
    const std::size_t length = attributed.length();
    for (const auto& run : runs) {
        // Cuts the run to this line and counts it from the line's start. For a line of 5 units at
        // offset 10, a run of 4 units from 8 gives from 10 and to 12, so the range {0, 2}. A run
        // wholly outside the line gives to <= from and must be left out, as the unsigned
        // difference would wrap around.
        const std::size_t from = std::max(run.start, offset);
        const std::size_t to = std::min(run.start + run.length, offset + length);
        if (to > from) attributed.addFont(run.font, kit::Range{from - offset, to - from});
    }
    return attributed.size(font).width;
}

bool isParagraphBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

// Strips trailing blanks of both sorts in whatever order they are mixed; a line of nothing but
// blanks becomes empty.
std::string withoutHangingSpaces(const std::string& line) {
    const auto end = line.find_last_not_of(" \t");
    std::string kept = end == std::string::npos ? std::string() : line.substr(0, end + 1);
    // The ideographic space hangs too.
    const std::string ideographic = "\u3000";
    while (kept.size() >= ideographic.size() &&
           kept.compare(kept.size() - ideographic.size(), ideographic.size(), ideographic) == 0) {
        kept.resize(kept.size() - ideographic.size());
        // Cutting an ideographic space can bare ordinary blanks before it, which in turn may hide
        // another ideographic one, so both are stripped in each round.
        const auto last = kept.find_last_not_of(" \t");
        kept.resize(last == std::string::npos ? 0 : last + 1);
    }
    return kept;
}

// The font a label's text is laid out in, as kit lays it out: the one font of
// all its characters, else (when a paragraph is wider than the box) the
// largest of them; nullopt when its paragraphs are its lines.
std::optional<kit::Font> layoutFont(const std::string& text, const kit::Font& font,
                                    const std::vector<FontRun>& runs, double width) {
    if (runs.empty()) return font;
    kit::AttributedString attributed(text);
    for (const auto& run : runs) attributed.addFont(run.font, kit::Range{run.start, run.length});
    std::optional<kit::Font> largest;
    bool uniform = true;
    for (std::size_t unit = 0; unit < attributed.length(); ++unit) {
        // Units that no run covers count in the label's own font, so one run over part of the text
        // is enough to make the fonts differ.
        const kit::Font each = attributed.fontAt(unit).value_or(font);
        if (largest && !(each == *largest)) uniform = false;
        // Only a strictly larger font takes over: among fonts of equal size the first in the text
        // stays.
        if (!largest || each.size > largest->size) largest = each;
    }
    // `largest` is unset only for an empty text, which is laid out in the label's own font.
    if (uniform || !largest) return largest.value_or(font);
    if (attributed.size(font).width <= width) return std::nullopt;
    return largest;
}

// The lines of a label of more than one line, as kit lays its text out in its frame.
kit::Json textLines(const std::string& text, const kit::Font& font, const std::vector<FontRun>& runs,
                    double width, kit::LineBreakMode mode) {
    const auto laidOutIn = layoutFont(text, font, runs, width);
    // Without a layout font the text already fits the box, and the width 0 asks for its paragraphs
    // unwrapped.
    const auto lines =
        laidOutIn ? kit::wrapText(text, *laidOutIn, width, mode) : kit::wrapText(text, font, 0);
    // Two positions advance together: scalars to find the paragraph breaks in the text, UTF-16
    // units because the runs' ranges and the reported line starts are counted in them. A character
    // beyond U+FFFF moves the first by 1 and the second by 2.
    const std::u32string scalars = kit::text::toUtf32(text);
    kit::Json result = kit::Json::array();
    std::size_t at = 0;      // in scalars
    std::size_t unitAt = 0;  // in UTF-16 units
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // A line that starts a paragraph comes after the break before it.
        if (index > 0 && at < scalars.size() && isParagraphBreak(scalars[at])) {
            // CR LF is one break of two characters. Each break character is a single UTF-16 unit,
            // so both positions move by the same amount. A line that merely wraps has no break
            // before it and skips nothing.
            const bool crlf = scalars[at] == U'\r' && at + 1 < scalars.size() && scalars[at + 1] == U'\n';
            at += crlf ? 2 : 1;
            unitAt += crlf ? 2 : 1;
        }
        const std::string& line = lines[index];
        const std::size_t lineScalars = kit::text::toUtf32(line).size();
        // Each entry holds the line's start, its text with the trailing blanks, and its width
        // without them.
        result.push_back(
            kit::Json::array({unitAt, line, oneLineWidth(withoutHangingSpaces(line), font, runs, unitAt)}));
        // The blanks left out of the width still count here, or later starts would slip. "ab
        // cd\nef" in the lines "ab ", "cd" and "ef" gives the starts 0, 3 and 6.
        at += lineScalars;
        unitAt += kit::text::length16(line);
    }
    return result;
}

// Whatever measure() reads must be part of the key, or a stale measure would be reused. Frame and
// wrap mode count only for a lined text, so a text of one line keeps its measure when its view
// moves or is resized. The separators keep neighbouring parts from running together, and the shown
// text comes last because it may hold any character.
std::string keyOf(const kit::Json& dump, const std::string& shown, bool showsPlaceholder, bool lined) {
    std::string key = dump.value("font", kit::Json()).dump();
    key += '\x1f';
    if (!showsPlaceholder) key += dump.value("runs", kit::Json()).dump();
    key += '\x1f';
    if (lined) {
        key += dump.value("frame", kit::Json()).dump();
        key += dump.value("wrap", kit::Json()).dump();
    }
    key += '\x1f';
    key += shown;
    return key;
}

}  // namespace

TextMeasures::Measure TextMeasures::measure(const kit::Json& dump, const std::string& shown,
                                            bool showsPlaceholder, kit::Json& fonts) {
    Measure result;
    const auto font = dumpedFont(dump.value("font", kit::Json()));
    if (!font) return result;
    fonts[font->name] = kit::FontBook::shared().tableFontFor(font->name);
    const auto runs =
        showsPlaceholder ? std::vector<FontRun>() : fontRuns(dump.value("runs", kit::Json()), fonts);
    result.width = oneLineWidth(shown, *font, runs);
    const auto frame = dump.value("frame", kit::Json());
    // frame[2] is the width to wrap in. Without a positive one, or for a placeholder, the lines
    // stay unset and only the width on one line is given.
    if (dump.contains("lines") && !showsPlaceholder && frame.is_array() && frame.size() == 4 &&
        frame[2].is_number() && frame[2].get<double>() > 0) {
        // Any wrap value but "char", a missing one included, wraps by words.
        const auto mode =
            dump.value("wrap", "") == "char" ? kit::LineBreakMode::CharWrap : kit::LineBreakMode::WordWrap;
        result.lines = textLines(shown, *font, runs, frame[2].get<double>(), mode);
    }
    return result;
}

void TextMeasures::addTo(kit::Json& dump, kit::Json& fonts) {
    if (!dump.is_object()) return;
    const auto text = dump.find("text");
    if (text == dump.end() || !text->is_string() || !dumpedFont(dump.value("font", kit::Json()))) return;
    const auto placeholder = dump.find("placeholder");
    // A placeholder stands in only for an empty text; it is measured in the view's font, without
    // the runs.
    const bool showsPlaceholder =
        text->get_ref<const std::string&>().empty() && placeholder != dump.end() && placeholder->is_string();
    const std::string& shown = (showsPlaceholder ? *placeholder : *text).get_ref<const std::string&>();
    const bool lined = dump.contains("lines") && !showsPlaceholder;
    std::string key = keyOf(dump, shown, showsPlaceholder, lined);
    auto found = thisTurn_.find(key);
    if (found == thisTurn_.end()) {
        if (auto last = lastTurn_.find(key); last != lastTurn_.end()) {
            // The measure moves over from last turn's table instead of being copied; a second view
            // with the same key then finds it in this turn's.
            found = thisTurn_.emplace(std::move(key), std::move(last->second)).first;
            lastTurn_.erase(last);
        } else {
            found = thisTurn_.emplace(std::move(key), measure(dump, shown, showsPlaceholder, fonts)).first;
        }
    }
    // The fonts of a text measured before are named again for this turn's table.
    if (const auto font = dumpedFont(dump.value("font", kit::Json())))
        fonts[font->name] = kit::FontBook::shared().tableFontFor(font->name);
    // Called only to enter the runs' fonts, since measure() does that just when it runs.
    if (!showsPlaceholder) (void)fontRuns(dump.value("runs", kit::Json()), fonts);
    dump["textWidth"] = found->second.width;
    if (!found->second.lines.is_null()) dump["textLines"] = found->second.lines;
}

void TextMeasures::endTurn() {
    lastTurn_ = std::move(thisTurn_);
    // A moved-from table has no promised content, so it is emptied explicitly before the next turn
    // fills it.
    thisTurn_.clear();
}

}  // namespace frontend
