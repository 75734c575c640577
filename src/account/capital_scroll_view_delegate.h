#pragma once

#include <cstdint>

namespace mw {

class CapitalScrollView;

// Told when a swipe of the fund-flow pages lands on another page.
class CapitalScrollViewDelegate {
  public:
    virtual ~CapitalScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(CapitalScrollView& scrollView, std::int64_t page) = 0;
};

}  // namespace mw
