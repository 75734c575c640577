/*
 * Builds one investment table per page index and passes a landed swipe on to the weakly held
 * delegate, if it still exists.
 */
#include "account/invest_scroll_view.h"

namespace mw {

InvestScrollView::~InvestScrollView() = default;

std::shared_ptr<InvestTableView> InvestScrollView::makePage(const kit::Rect& frame, std::int64_t index) {
    return kit::make<InvestTableView>(frame, index);
}

void InvestScrollView::didSwipeToPage(std::int64_t page) {
    if (auto listener = delegate.lock()) listener->scrollViewDidScroll(*this, page);
}

}  // namespace mw
