#pragma once

#include "news/infromation_base_tab_bar_view_controller.h"
#include "screen/blue_bar_look.h"

namespace mw {

// The information screen: a titled shell with the account button at the
// left of its bar, showing the information tab as its child.
class InformationViewController : public InfromationBaseTabBarViewController {
  public:
    static constexpr const char* kTitleKey = "Tab_Infromation";

    ~InformationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Slides in the menu of the side-menu container holding the screen.
    void leftClick();

  private:
    BlueBarLook barLook_;
};

}  // namespace mw
