/*
 * Gives the footer its title for each state, its place under the content, and its ways into and
 * out of the no-more-data state. Each content size change reported by the scroll view places it
 * again.
 */
#include "kit/widgets/load_more_footer.h"

#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"

namespace kit {

LoadMoreFooter::LoadMoreFooter() {
    setTitle("上拉加载更多", RefreshState::Idle);
    setTitle("松开加载更多", RefreshState::Pulling);
    setTitle("正在加载...", RefreshState::Refreshing);
    setTitle("没有更多数据", RefreshState::NoMoreData);
}

LoadMoreFooter::~LoadMoreFooter() = default;

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::attach(ScrollView& scrollView, std::function<void()> action) {
    return attachNew<LoadMoreFooter>(scrollView, std::move(action));
}

std::shared_ptr<LoadMoreFooter> LoadMoreFooter::of(const ScrollView& scrollView) {
    return attachedTo<LoadMoreFooter>(scrollView);
}

void LoadMoreFooter::endRefreshingWithNoMoreData() {
    setState(RefreshState::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData() {
    // The guard leaves other states alone, so a reset during a load does not turn Refreshing into
    // Idle.
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void LoadMoreFooter::scrollViewContentSizeDidChange(ScrollView&) {
    placeInScrollView();
}

void LoadMoreFooter::placeInScrollView() {
    auto scrollView = std::dynamic_pointer_cast<ScrollView>(superview());
    // The cast is null both without a superview and under one that is no scroll view; the frame
    // then stays as it was.
    if (!scrollView) return;
    // Just below the content; it follows the content when placed again.
    setFrame(Rect(0, scrollView->contentSize().height, scrollView->frame().width(), kHeight));
    // Must follow setFrame, since the label takes its size from the new bounds.
    stateLabel()->setFrame(bounds());
}

}  // namespace kit
