#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/capital_scroll_view_delegate.h"
#include "account/capital_table_view.h"
#include "screen/switch_pages_view.h"

namespace mw {

// The fund-flow pages: one CapitalTableView per title. A swipe onto another page tells the delegate.
class CapitalScrollView : public SwitchPagesView<CapitalTableView> {
  public:
    using SwitchPagesView::SwitchPagesView;
    ~CapitalScrollView() override;

    std::string className() const override { return "CapitalScrollView"; }

    std::weak_ptr<CapitalScrollViewDelegate> delegate;

  protected:
    std::shared_ptr<CapitalTableView> makePage(const kit::Rect& frame, std::int64_t index) override;
    void didSwipeToPage(std::int64_t page) override;
};

}  // namespace mw
