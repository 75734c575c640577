/*
 * Titles the pull-to-refresh strip for its idle, pulling and refreshing states and places it just
 * above a scroll view's content.
 */
#include "kit/widgets/refresh_header.h"

#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"

namespace kit {

RefreshHeader::RefreshHeader() {
    setTitle("下拉刷新", RefreshState::Idle);
    setTitle("松开刷新", RefreshState::Pulling);
    setTitle("正在刷新...", RefreshState::Refreshing);
}

RefreshHeader::~RefreshHeader() = default;

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ScrollView& scrollView, std::function<void()> action) {
    return attachNew<RefreshHeader>(scrollView, std::move(action));
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& scrollView) {
    return attachedTo<RefreshHeader>(scrollView);
}

void RefreshHeader::placeInScrollView() {
    auto scrollView = superview();
    if (!scrollView) return;
    // With y at minus the strip's own height, its bottom edge lands at 0, directly above the
    // content's origin.
    setFrame(Rect(0, -kHeight, scrollView->frame().width(), kHeight));
    stateLabel()->setFrame(bounds());
}

}  // namespace kit
