/*
 * Puts hand-drawn buttons on the tab bar and keeps their look in step with the selected index. A
 * tap leads through selectedClick() to setSelectedIndex(), which changes the tab and then
 * repaints.
 */
#include "app/base_tab_bar_vc.h"

namespace mw {

namespace {
const TabBarColors kTitleColors{kit::Color::rgb(17, 157, 236), kit::Color::rgb(146, 146, 146)};
}  // namespace

BaseTabBarVC::~BaseTabBarVC() = default;

void BaseTabBarVC::viewDidLoad() {
    kit::TabBarController::viewDidLoad();
    initView();
}

void BaseTabBarVC::initView() {
    addNavigationController();
    setTabBarState();
}

void BaseTabBarVC::addNavigationController() {
    setViewControllers({});
}

void BaseTabBarVC::drawTabBar() {
    tabList_ = {
        {"tabbar_n_1", "tabbar_s_1", "首页"},
        {"tabbar_n_2", "tabbar_s_2", "我要投资"},
        {"tabbar_n_3", "tabbar_s_3", "更多"},
    };
    // Has to come before the loop, which connects the buttons found in btnArray.
    barBackground_ = drawTabButtons(*tabBar(), tabList_, btnArray);
    for (const auto& button : btnArray) {
        button->addTarget(sharedAs<BaseTabBarVC>(), &BaseTabBarVC::selectedClick,
                          kit::ControlEvent::TouchUpInside);
    }
}

void BaseTabBarVC::setTabBarState() {
    paintTabButtons(btnArray, tabList_, selectedIndex(), kTitleColors);
}

void BaseTabBarVC::setSelectedIndex(int index) {
    // The base class goes first: the repaint reads selectedIndex(), which would otherwise still
    // name the old tab.
    kit::TabBarController::setSelectedIndex(index);
    setTabBarState();
}

void BaseTabBarVC::selectedClick(kit::Button& sender) {
    // The tag serves as the tab index: with tab 0 selected, a tap on tag 2 selects tab 2, and a
    // tap on tag 0 does nothing.
    if (sender.tag != selectedIndex()) setSelectedIndex(sender.tag);
}

void BaseTabBarVC::gotoTabbarIndex(const kit::Notification& notification) {
    const int index = tabIndexObject(notification.object);
    if (index < 0 || index > 3) return;
    setSelectedIndex(index);
    setTabBarState();
}

void BaseTabBarVC::setTableBarItemStyle(kit::TabBarItem& item) {
    styleTabBarItem(item, kTitleColors);
}

}  // namespace mw
