#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/invest_scroll_view_delegate.h"
#include "account/invest_table_view.h"
#include "screen/switch_pages_view.h"

namespace mw {

// The "我的投资" pages: one InvestTableView per title. A swipe onto another page tells the delegate.
class InvestScrollView : public SwitchPagesView<InvestTableView> {
  public:
    using SwitchPagesView::SwitchPagesView;
    ~InvestScrollView() override;

    std::string className() const override { return "InvestScrollView"; }

    std::weak_ptr<InvestScrollViewDelegate> delegate;

  protected:
    std::shared_ptr<InvestTableView> makePage(const kit::Rect& frame, std::int64_t index) override;
    void didSwipeToPage(std::int64_t page) override;
};

}  // namespace mw
