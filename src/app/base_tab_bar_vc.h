#pragma once

#include <memory>
#include <vector>

#include "app/custom_tabbar_button.h"
#include "app/tab_bar_drawing.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/image_view.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/tab_bar_item.h"

namespace mw {

// A three-tab controller in blue that nothing creates: its set-up installs no
// tabs and does not draw its bar. Kept because the base screen asks whether
// the controller below it is one.
class BaseTabBarVC : public kit::TabBarController, public kit::TabBarControllerDelegate {
  public:
    ~BaseTabBarVC() override;

    void viewDidLoad() override;
    void setSelectedIndex(int index) override;

    void selectedClick(kit::Button& sender);
    void setTabBarState();
    // Selects tab 0 to 3 named by the notification's object (an integer).
    void gotoTabbarIndex(const kit::Notification& notification);
    static void setTableBarItemStyle(kit::TabBarItem& item);
    // Draws the three tabs; the set-up does not call it.
    void drawTabBar();

    std::vector<std::shared_ptr<CustomTabbarButton>> btnArray;

  private:
    void initView();
    void addNavigationController();

    std::vector<TabBarEntry> tabList_;
    std::shared_ptr<kit::ImageView> barBackground_;
};

}  // namespace mw
