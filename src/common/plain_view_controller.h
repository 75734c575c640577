#pragma once

#include "common/screen_bar_look.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The screen every screen of the client builds on, directly or through BaseVC
// and BasicViewController: the platform's view controller that follows the
// rule for the shared navigation bar and the status bar (ScreenBarLook). A
// screen styles the bar in its own lifecycle overrides, after the inherited
// ones; what it sets stays on its container's bar when it closes, unless it
// gives the bar back.
//
// Subclasses call the inherited lifecycle overrides first.
class PlainViewController : public kit::ViewController {
  public:
    ~PlainViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  protected:
    // When it leaves for good, the bar gets back the look it had before this
    // screen came: for a screen whose look would leave the one below it with
    // a title it cannot show.
    void givesBarBackWhenLeaving() { barLook_.givesBarBack(); }

  private:
    ScreenBarLook barLook_;
};

}  // namespace mw
