#pragma once

#include "kit/ui/table_view.h"

namespace mw {

// The Home tab's bid cards: a table as tall as all its cards that does not
// scroll itself but lies in the scrolling page. It builds only the cards of
// the rows the page shows, so that a reply of thousands of bids costs a
// screenful of cards, and builds the others as the page brings them into
// sight.
class HomeBidTableView : public kit::TableView {
  public:
    using kit::TableView::TableView;

    // The page it lies in scrolled: the cards that came into sight are
    // built, those that left go to the reuse queue.
    void pageDidScroll() { layoutRows(); }

  protected:
    kit::Rect rowsShownRect() const override;
};

}  // namespace mw
