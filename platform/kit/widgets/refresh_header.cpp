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
    auto header = make<RefreshHeader>();
    header->setRefreshingAction(std::move(action));
    header->attachTo(scrollView);
    return header;
}

std::shared_ptr<RefreshHeader> RefreshHeader::of(const ScrollView& scrollView) {
    for (const auto& child : scrollView.subviews()) {
        if (auto header = std::dynamic_pointer_cast<RefreshHeader>(child)) return header;
    }
    return nullptr;
}

void RefreshHeader::placeInScrollView() {
    auto scrollView = superview();
    if (!scrollView) return;
    setFrame(Rect(0, -kHeight, scrollView->frame().width(), kHeight));
    stateLabel()->setFrame(bounds());
}

}  // namespace kit
