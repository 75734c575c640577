#pragma once

#include "kit/ui/view_controller.h"
#include "screen/screen_bar_look.h"

namespace mw {

// The screen every screen of the client builds on, directly or through BaseVC
// and BasicViewController: the platform's view controller that follows the
// rule for the shared navigation bar and the status bar (ScreenBarLook). A
// screen styles the bar in its own lifecycle overrides, after the inherited
// ones; what it sets stays on its container's bar when it closes, until
// another screen sets its own.
//
// Subclasses call the inherited lifecycle overrides first.
class PlainViewController : public kit::ViewController {
  public:
    ~PlainViewController() override;
    void viewDidAppear(bool animated) override;

  private:
    ScreenBarLook barLook_;
};

}  // namespace mw
