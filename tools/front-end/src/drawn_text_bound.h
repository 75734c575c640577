#pragma once

#include <cstddef>

#include "kit/foundation/json.h"
#include "kit/ui/geometry.h"

namespace frontend {

// How much of each text the state hands the page: what its view could draw
// on the screen, never a text far longer (a reply's megabyte, the dots of a
// long password). A count of UTF-16 units, so that no text is measured to
// find it: no character that takes room is narrower than 1/16 of its font's
// size in the table's faces (the narrowest, the hair space, is 1/12), so a
// line the screen's width long holds fewer units than kUnitsPerEm × width /
// size at the view's font (one no smaller than kSmallestSize), and a view of
// several lines no more such lines than it shows within the screen's height.
// What is cut lies past what the page draws, so the page draws the same; kit
// then measures what is left (TextMeasures), never the whole of a long text.
//
// Cut: a view dump's "text" and "placeholder" at its font (a label of
// several lines or a text view by the lines it shows, any other view on one
// line); those of a view with no font, its "title", "label" and "details",
// and an alert's or an action sheet's texts as texts of the page's own
// style, up to a screen full. A label's attributed runs are cut with its
// text.
class DrawnTextBound {
  public:
    static constexpr double kUnitsPerEm = 16;
    // A text shrunk to fit its frame below the smallest size the client
    // draws in is cut as at that size.
    static constexpr double kSmallestSize = 8;
    // The smallest the page draws a text of its own style at (the alerts',
    // the HUD's, the progress views' texts), for a text with no font.
    static constexpr double kPageTextSize = 11;

    explicit DrawnTextBound(const kit::Size& screen) : screen_(screen) {}

    // The texts of a view's dump and of its subviews' dumps cut to what they
    // can draw; answers how many were cut.
    std::size_t cut(kit::Json& dump) const;
    // The title, message and button titles of an alert's or a sheet's state
    // (ScreenState::alert, ::actionSheet), and its fields' dumps.
    std::size_t cutModal(kit::Json& modal) const;

    // The most units a line of the screen's width shows at `size` (a width
    // below the screen's, above 0, for a line of a view that narrow).
    std::size_t oneLine(double size, double width = 0) const;
    // The most units a view shows at `size` on lines `width` wide: at most
    // `lines` of them (0: as many as `height` holds), and no more than the
    // screen's height holds.
    std::size_t onLines(double size, double width, double height, int lines) const;

  private:
    std::size_t cutView(kit::Json& dump) const;
    // Cuts `dump[key]` to `units`; answers whether it was cut.
    static bool cutText(kit::Json& dump, const char* key, std::size_t units);

    kit::Size screen_;
};

}  // namespace frontend
