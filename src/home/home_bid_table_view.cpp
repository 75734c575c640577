/*
 * Limits the table's card building to the part of it that the enclosing scrolling page currently
 * shows.
 */
#include "home/home_bid_table_view.h"

#include <algorithm>

#include "kit/ui/scroll_view.h"

namespace mw {

kit::Rect HomeBidTableView::rowsShownRect() const {
    const kit::Rect own = bounds();
    const auto page = std::dynamic_pointer_cast<kit::ScrollView>(superview());
    if (!page) return own;
    const kit::Rect shown = page->convertRect(page->bounds(), this);
    const double top = std::max(own.minY(), shown.minY());
    const double bottom = std::min(own.maxY(), shown.maxY());
    // The height is zero, never negative, when the page shows nothing of the table.
    return kit::Rect(own.x(), top, own.width(), std::max(0.0, bottom - top));
}

}  // namespace mw
