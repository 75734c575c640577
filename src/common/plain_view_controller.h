#pragma once

#include "common/screen_bar_look.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The screen every screen of the client builds on, directly or through BaseVC
// and BasicViewController: the platform's view controller that, in a
// navigation container, keeps the bar's look its own (ScreenBarLook). A screen
// styles the bar in its own lifecycle overrides, after the inherited ones, so
// it starts from the container's look and leaves nothing behind for the
// screens it comes over or goes back to.
//
// Subclasses call the inherited lifecycle overrides first.
class PlainViewController : public kit::ViewController {
  public:
    ~PlainViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    ScreenBarLook barLook_;
};

}  // namespace mw
