#pragma once

#include <cstdint>

namespace mw {

class InvestScrollView;

// Told when a swipe of the "我的投资" pages lands on another page.
class InvestScrollViewDelegate {
  public:
    virtual ~InvestScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(InvestScrollView& scrollView, std::int64_t page) = 0;
};

}  // namespace mw
