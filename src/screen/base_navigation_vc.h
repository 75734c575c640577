#pragma once

#include <memory>

#include "kit/ui/navigation_controller.h"
#include "kit/ui/view.h"

namespace mw {

// The navigation container of the tab roots and of most presented screens: a
// white, opaque bar with brand-red title and items, and a brand-red strip over
// the status bar (laid on the bar, 20 points above it).
//
// The strip belongs to the container's own white bar: a screen that puts a
// bar of another colour on the container (a blue page pushed over a tab
// root) shows that colour up behind the status bar, with no red over it
// (settleStrip, which each screen's look calls once it has appeared).
class BaseNavigationVC : public kit::NavigationController {
  public:
    explicit BaseNavigationVC(std::shared_ptr<kit::ViewController> root)
        : kit::NavigationController(std::move(root)) {}
    // The same, keeping the strip in barView and hiding it when isHiddenStatus.
    BaseNavigationVC(std::shared_ptr<kit::ViewController> root, bool isHiddenStatus)
        : kit::NavigationController(std::move(root)), keepsStrip_(true), isHiddenStatus_(isHiddenStatus) {}
    ~BaseNavigationVC() override;

    void init();

    // The status-bar strip; set only by the second constructor.
    std::shared_ptr<kit::View> barView;

    // Shows the strip over the container's white bar, hides it over a bar
    // of another colour (and for good when made with isHiddenStatus).
    void settleStrip();

  private:
    std::shared_ptr<kit::View> strip_;
    bool keepsStrip_ = false;
    bool isHiddenStatus_ = false;
};

}  // namespace mw
