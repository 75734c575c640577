#pragma once

#include <memory>
#include <vector>

#include "app/custom_tabbar_button.h"
#include "app/tab_bar_drawing.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/tab_bar_item.h"

namespace mw {

// The one tab controller of the process: Home, Investment, Events and More,
// each in its own BaseNavigationVC, under a hand-drawn bar of
// CustomTabbarButtons laid over the system tab bar. Created on first use and
// kept for the life of the process, so every main container shows the same
// tabs with their selection and stacks.
class TabViewController : public kit::TabBarController {
  public:
    ~TabViewController() override;

    static std::shared_ptr<TabViewController> shareTableView();
    // Forgets the shared instance, so the next shareTableView() makes a new
    // one (tests start from a fresh process this way).
    static void resetShared();

    void viewDidLoad() override;
    // Selects through the inherited operation, then repaints the hand-drawn bar.
    void setSelectedIndex(int index) override;

    // Action of the tab buttons: selects the button's tab unless it is the selected one.
    void selectedClick(kit::Button& sender);
    // Paints every button for the current selection.
    void setTabBarState();
    // Selects tab 0, 1 or 2 named by the notification's object (an integer).
    void gotoTabbarIndex(const kit::Notification& notification);
    // The brand-red bar look for a navigation container.
    void initNavigationBar(const std::shared_ptr<kit::NavigationController>& navigation);
    static void setTableBarItemStyle(kit::TabBarItem& item);
    void leftClick() {}

    std::shared_ptr<kit::ImageView> tabBarView;
    // The four tab buttons, in tab order.
    std::vector<std::shared_ptr<CustomTabbarButton>> btnArray;

  private:
    void initView();
    void addNavigationController();
    void drawTabBar();

    std::vector<TabBarEntry> tabList_;
    std::shared_ptr<kit::ImageView> barBackground_;
};

}  // namespace mw
