#pragma once

#include <memory>

#include "kit/ui/navigation_controller.h"
#include "kit/ui/view.h"

namespace mw {

// The navigation container of the tab roots and of most presented screens: a
// white, opaque bar with brand-red title and items, and a brand-red strip over
// the status bar (laid on the bar, 20 points above it).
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

  private:
    bool keepsStrip_ = false;
    bool isHiddenStatus_ = false;
};

}  // namespace mw
