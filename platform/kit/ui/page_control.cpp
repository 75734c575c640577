/*
 * Keeps the page count and the current page in step through a single clamp, so a tap that runs
 * into either end leaves the page alone and sends no ValueChanged.
 */
#include "kit/ui/page_control.h"

#include <algorithm>

namespace kit {

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int count) {
    numberOfPages_ = std::max(0, count);
    setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(int page) {
    // The inner max keeps the upper bound at 0 without pages, as std::clamp needs ordered bounds.
    currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
}

Size PageControl::sizeForNumberOfPages(int count) const {
    return {std::max(0, count) * 16.0, 37};
}

void PageControl::tapSide(bool forward) {
    if (!isEnabled() || !showsDots()) return;
    const int before = currentPage_;
    touchDown();
    setCurrentPage(currentPage_ + (forward ? 1 : -1));
    touchUp(true);
    if (currentPage_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void PageControl::describeExtra(Json& out) const {
    Control::describeExtra(out);
    out["pages"] = numberOfPages_;
    out["currentPage"] = currentPage_;
}

}  // namespace kit
