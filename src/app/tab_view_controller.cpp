/*
 * Holds the process-wide tab controller and keeps its hand-drawn bar in step with the inherited
 * selection. Loading the view builds the four navigation containers, then the buttons, then the
 * first painting. A tap goes through selectedClick and a notification through gotoTabbarIndex;
 * both end in setSelectedIndex, which moves the selection and repaints. The shared instance sits
 * in a slot guarded by a mutex.
 */
#include "app/tab_view_controller.h"

#include <mutex>

#include "home/home_view_controller.h"
#include "home/investment_view_controller.h"
#include "info/active_channel_vc.h"
#include "info/more_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/theme.h"

namespace mw {

namespace {
const TabBarColors kTabTitleColors{kBrandRed, kit::Color::rgb(244, 161, 165)};

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// A function-local static is built on first call, so the slot does not depend on the
// initialization order of other globals. Callers must hold sharedMutex while they touch it.
std::shared_ptr<TabViewController>& sharedSlot() {
    static std::shared_ptr<TabViewController> shared;
    return shared;
}

}  // namespace

TabViewController::~TabViewController() = default;

std::shared_ptr<TabViewController> TabViewController::shareTableView() {
    // The lock covers both the test and the creation; otherwise two threads could each find the
    // slot empty and make their own controller.
    std::lock_guard lock(sharedMutex());
    auto& shared = sharedSlot();
    if (!shared) shared = kit::make<TabViewController>();
    return shared;
}

void TabViewController::resetShared() {
    std::lock_guard lock(sharedMutex());
    // Gives up the slot's reference only; whoever still holds the old controller keeps it alive
    // beside the next one.
    sharedSlot().reset();
}

void TabViewController::viewDidLoad() {
    kit::TabBarController::viewDidLoad();
    initView();
}

void TabViewController::initView() {
    // The system tab bar stays visible; the hand-drawn bar lies over it.
    addNavigationController();
    // The painting reads the entries and buttons that drawTabBar fills, so it has to come after
    // it.
    drawTabBar();
    setTabBarState();
}

void TabViewController::addNavigationController() {
    std::vector<std::shared_ptr<kit::ViewController>> roots{
        kit::make<HomeViewController>(), kit::make<InvestmentViewController>(), kit::make<ActiveChannelVC>(),
        kit::make<MoreViewController>()};
    std::vector<std::shared_ptr<kit::ViewController>> containers;
    for (const auto& root : roots) {
        // Setting the colour loads the root's view, so all four load here.
        root->view()->backgroundColor = kPageBackground;
        containers.push_back(kit::make<BaseNavigationVC>(root));
    }
    setViewControllers(std::move(containers));
}

void TabViewController::drawTabBar() {
    tabList_ = {
        {"home", "home－Selected", "首页"},
        {"investment", "investment－Selected", "我要投资"},
        {"HuoDong", "HuoDong－Selected", "活动"},
        {"more", "more－Selected", "更多"},
    };
    // Fills btnArray, which is why the tap action is wired afterwards.
    barBackground_ = drawTabButtons(*tabBar(), tabList_, btnArray);
    for (const auto& button : btnArray) {
        button->addTarget(sharedAs<TabViewController>(), &TabViewController::selectedClick,
                          kit::ControlEvent::TouchUpInside);
    }
}

void TabViewController::setTabBarState() {
    paintTabButtons(btnArray, tabList_, selectedIndex(), kTabTitleColors);
}

void TabViewController::setSelectedIndex(int index) {
    // The base call comes first because the painting reads selectedIndex() back. Before drawTabBar
    // has run, both lists are empty and the painting does nothing.
    kit::TabBarController::setSelectedIndex(index);
    setTabBarState();
}

void TabViewController::selectedClick(kit::Button& sender) {
    // The tag is the tab's index, set when the button was drawn. A tap on the current tab changes
    // nothing.
    if (sender.tag != selectedIndex()) setSelectedIndex(sender.tag);
}

void TabViewController::gotoTabbarIndex(const kit::Notification& notification) {
    const int index = tabIndexObject(notification.object);
    // An unreadable object arrives here as -1 and is dropped, leaving the selection alone.
    if (index < 0 || index > 2) return;
    setSelectedIndex(index);
    setTabBarState();
}

void TabViewController::initNavigationBar(const std::shared_ptr<kit::NavigationController>& navigation) {
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kit::Color::whiteColor();
    bar->tintColor = kBrandRed;
    kit::TextAttributes title;
    title.foregroundColor = kBrandRed;
    title.font = kit::Font::systemFont(20);
    bar->setTitleTextAttributes(title);
    bar->translucent = false;
    // Starts 20 points above the bar and is 20 high, so it ends exactly at the bar's top edge.
    auto strip = kit::make<kit::View>(kit::Rect(0, -20, view()->frame().width(), 20));
    strip->backgroundColor = kBrandRed;
    bar->addSubview(strip);
}

void TabViewController::setTableBarItemStyle(kit::TabBarItem& item) {
    styleTabBarItem(item, kTabTitleColors);
}

}  // namespace mw
