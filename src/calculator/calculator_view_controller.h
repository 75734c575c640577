#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The calculator menu, presented inside its own navigation container; its
// left item closes that container. It stands on the plain controller, not on
// BaseVC. The calculator rows come with the information work.
class CalculatorViewController : public kit::ViewController {
  public:
    ~CalculatorViewController() override;

    void viewDidLoad() override;
    // The left item: dismisses the presented container, animated.
    void leftClick();
};

}  // namespace mw
