/*
 * Makes a CapitalTableView for each page and reports swipes to the delegate, held weakly and
 * skipped once it is gone.
 */
#include "account/capital_scroll_view.h"

namespace mw {

CapitalScrollView::~CapitalScrollView() = default;

std::shared_ptr<CapitalTableView> CapitalScrollView::makePage(const kit::Rect& frame, std::int64_t) {
    return kit::make<CapitalTableView>(frame);
}

void CapitalScrollView::didSwipeToPage(std::int64_t page) {
    if (auto listener = delegate.lock()) listener->scrollViewDidScroll(*this, page);
}

}  // namespace mw
