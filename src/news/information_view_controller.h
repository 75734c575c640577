#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/text_attributes.h"
#include "news/infromation_base_tab_bar_view_controller.h"

namespace mw {

// The information screen: a titled shell with the account button at the
// left of its bar, showing the information tab as its child.
class InformationViewController : public InfromationBaseTabBarViewController {
  public:
    static constexpr const char* kTitleKey = "Tab_Infromation";

    ~InformationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Slides in the menu of the side-menu container holding the screen.
    void leftClick();

  private:
    struct BarLook {
        std::optional<kit::Color> barTintColor;
        std::optional<kit::TextAttributes> titleTextAttributes;
    };
    std::optional<BarLook> previousBarLook_;
};

}  // namespace mw
