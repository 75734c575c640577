#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/control.h"

namespace kit {

// The row of page dots under a carousel. A tap on the right half of the dots
// moves one page on, on the left half one page back, and sends ValueChanged
// when the page changed.
class PageControl : public Control {
  public:
    PageControl() = default;
    explicit PageControl(const Rect& frame) : Control(frame) {}
    ~PageControl() override;

    std::string className() const override { return "UIPageControl"; }

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int count);
    // Kept within 0 ... numberOfPages - 1.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    bool hidesForSinglePage = false;
    bool defersCurrentPageDisplay = false;
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    // 16 points per dot (7-point dots 9 points apart), 37 points high.
    Size sizeForNumberOfPages(int count) const;
    Size sizeThatFits(const Size& /*size*/) const override { return sizeForNumberOfPages(numberOfPages_); }
    // Whether it shows at all (not when there is one page and hidesForSinglePage).
    bool showsDots() const { return !(hidesForSinglePage && numberOfPages_ <= 1) && numberOfPages_ > 0; }

    // The driver's entry point: a tap on the dots' right (forward) or left half.
    void tapSide(bool forward);

    void describeExtra(Json& out) const override;

  private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
};

}  // namespace kit
