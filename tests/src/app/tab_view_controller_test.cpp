/*
 * Exercises the tab bar controller and the navigation containers it builds, through a shared
 * instance that outlives a single call. The fixture clears the application and that instance
 * around every test, so each one starts with no tabs loaded. Tests that need appearance changes or
 * taps first put the controller on a window through showTabs; the others work on it, or on a
 * container or bar item, directly. What the bar shows is read back as picture names and title
 * colours, and compared whole.
 */
#include "app/tab_view_controller.h"

#include <gtest/gtest.h>

#include "home/home_view_controller.h"
#include "home/investment_view_controller.h"
#include "info/active_channel_vc.h"
#include "info/more_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace tab_view_controller_test {
namespace {

// Besides the selected tab's title, this red is expected on the navigation bar's tint, its title
// and its strip, so changing it touches several tests.
const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
const kit::Color kUnselected = kit::Color::rgb(244, 161, 165);

class TabViewControllerTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // Both resets run on the way in as well as on the way out, because the shared controller would
    // otherwise carry its loaded view and selected index from one test into the next.
    TabViewControllerTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
    // This body runs before the members are destroyed, so the window and the application roles
    // still exist while the shared state is cleared.
    ~TabViewControllerTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // Puts the shared controller on a key window, which the appearance checks and the driver's
    // taps depend on. The window is kept in the fixture so that it lives past this call.
    std::shared_ptr<TabViewController> showTabs() {
        auto tabs = TabViewController::shareTableView();
        window = kit::make<kit::Window>();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        return tabs;
    }

    // Returns null when the tab holds something other than a navigation controller. An index
    // outside the tabs throws from at(), and front() needs a container with at least one screen.
    std::shared_ptr<kit::ViewController> rootOf(TabViewController& tabs, int index) {
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(
            tabs.viewControllers().at(static_cast<std::size_t>(index)));
        return nav ? nav->viewControllers().front() : nullptr;
    }

    // Each button's picture name and title colour, in tab order.
    static std::vector<std::pair<std::string, kit::Color>> paint(const TabViewController& tabs) {
        std::vector<std::pair<std::string, kit::Color>> result;
        for (const auto& button : tabs.btnArray) {
            const auto& image = button->cusImageView->image;
            // A button without a picture is reported as "(none)", so a missing image shows up as a
            // readable mismatch instead of a null dereference.
            result.emplace_back(image ? image->name() : "(none)", button->cusTitleLabel->textColor);
        }
        return result;
    }

    std::shared_ptr<kit::Window> window;
};

TEST_F(TabViewControllerTest, OneInstancePerProcess) {
    auto first = TabViewController::shareTableView();
    EXPECT_EQ(TabViewController::shareTableView(), first);
    // Asking for the instance must not build the tabs; that waits until the view is first
    // requested.
    EXPECT_FALSE(first->isViewLoaded());
}

TEST_F(TabViewControllerTest, LoadingBuildsTheFourTabs) {
    auto tabs = TabViewController::shareTableView();
    // The call is made for its side effect: requesting the view loads it, and loading creates the
    // containers and buttons checked below.
    tabs->view();
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<HomeViewController>(rootOf(*tabs, 0)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<InvestmentViewController>(rootOf(*tabs, 1)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ActiveChannelVC>(rootOf(*tabs, 2)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MoreViewController>(rootOf(*tabs, 3)), nullptr);
    for (int index = 0; index < 4; ++index) {
        EXPECT_NE(std::dynamic_pointer_cast<BaseNavigationVC>(
                      tabs->viewControllers()[static_cast<std::size_t>(index)]),
                  nullptr);
        auto root = rootOf(*tabs, index);
        // All four roots loaded with the tab controller, on the page colour.
        ASSERT_TRUE(root->isViewLoaded()) << index;
        // Since view() loads on demand, the loaded check has to come first; after this line it
        // would prove nothing.
        EXPECT_EQ(root->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    }
    EXPECT_EQ(rootOf(*tabs, 2)->title(), "活动");
    // The fourth screen's own title differs from its tab label, which is "更多", so the two can't be
    // derived from each other.
    EXPECT_EQ(rootOf(*tabs, 3)->title(), "关于我们");

    ASSERT_EQ(tabs->btnArray.size(), 4u);
    const std::vector<std::string> titles{"首页", "我要投资", "活动", "更多"};
    for (std::size_t index = 0; index < 4; ++index) {
        const auto& button = tabs->btnArray[index];
        EXPECT_EQ(button->tag, static_cast<int>(index));
        // Four equal widths fill 375 points: 375 / 4 = 93.75, so the last button starts at 281.25
        // and ends at 375.
        EXPECT_EQ(button->frame(), kit::Rect(93.75 * static_cast<double>(index), 0, 93.75, 49));
        EXPECT_EQ(button->cusTitleLabel->text(), titles[index]);
        EXPECT_EQ(button->cusTitleLabel->font(), kit::Font::boldSystemFont(10));
        // The hand-drawn bar lies on the system tab bar.
        EXPECT_TRUE(button->isDescendantOf(tabs->tabBar().get()));
    }
    // The selected picture names contain a full-width "－", not an ASCII hyphen; retyping one with
    // the wrong character makes the comparison fail.
    EXPECT_EQ(paint(*tabs), (std::vector<std::pair<std::string, kit::Color>>{{"home－Selected", kBrandRed},
                                                                             {"investment", kUnselected},
                                                                             {"HuoDong", kUnselected},
                                                                             {"more", kUnselected}}));
}

TEST_F(TabViewControllerTest, TappingTabsSwitchesAndRepaints) {
    auto tabs = showTabs();
    auto home = rootOf(*tabs, 0);
    auto events = rootOf(*tabs, 2);
    EXPECT_EQ(home->appearance(), kit::Appearance::Appeared);

    // The selected tab: nothing changes.
    kit::testing::Driver driver;
    // The tap itself must succeed even though the selection stays put.
    EXPECT_TRUE(driver.tap(tabs->btnArray[0]));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(home->appearance(), kit::Appearance::Appeared);

    EXPECT_TRUE(driver.tap(tabs->btnArray[2]));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(home->appearance(), kit::Appearance::Disappeared);
    EXPECT_EQ(events->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(paint(*tabs), (std::vector<std::pair<std::string, kit::Color>>{{"home", kUnselected},
                                                                             {"investment", kUnselected},
                                                                             {"HuoDong－Selected", kBrandRed},
                                                                             {"more", kUnselected}}));
}

// An event page switches to the Investment tab from code; the bar follows.
TEST_F(TabViewControllerTest, SelectingFromCodeRepaintsTheBar) {
    auto tabs = showTabs();
    // No button is tapped here, so the repaint has to come from the index change itself.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(rootOf(*tabs, 1)->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(paint(*tabs),
              (std::vector<std::pair<std::string, kit::Color>>{{"home", kUnselected},
                                                               {"investment－Selected", kBrandRed},
                                                               {"HuoDong", kUnselected},
                                                               {"more", kUnselected}}));
}

TEST_F(TabViewControllerTest, GotoTabbarIndexTakesOnlyTheFirstThree) {
    auto tabs = showTabs();
    // One controller serves all the cases, so a refused value is expected to leave the previous
    // selection. From 0, the int 3 keeps 0; the string "2" selects 2; an empty object keeps 2
    // rather than falling back to 0; the long 1 selects 1; -1 keeps 1. Reordering the cases
    // changes the expected numbers.
    for (const auto& [object, expected] :
         std::vector<std::pair<std::any, int>>{{std::any(3), 0},
                                               {std::any(std::string("2")), 2},
                                               {std::any(), 2},
                                               {std::any(1L), 1},
                                               {std::any(-1), 1}}) {
        tabs->gotoTabbarIndex(kit::Notification{"goto", object, {}});
        EXPECT_EQ(tabs->selectedIndex(), expected);
    }
}

TEST_F(TabViewControllerTest, NavigationContainersWearTheBrandBar) {
    auto tabs = showTabs();
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[0]);
    const auto& bar = nav->navigationBar();
    EXPECT_EQ(bar->barTintColor, kit::Color::whiteColor());
    EXPECT_EQ(bar->tintColor, kBrandRed);
    EXPECT_FALSE(bar->translucent);
    const auto title = bar->titleTextAttributes();
    EXPECT_EQ(title.foregroundColor, kBrandRed);
    EXPECT_EQ(title.font, kit::Font::systemFont(20));

    // The red strip over the status bar, laid on the bar.
    std::shared_ptr<kit::View> strip;
    // The strip is recognised by its frame alone, and stays null if no subview matches.
    for (const auto& view : bar->subviews()) {
        if (view->frame() == kit::Rect(0, -20, 375, 20)) strip = view;
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->backgroundColor, kBrandRed);
    EXPECT_FALSE(strip->hidden);
    // In window coordinates the bar starts at y 20, so the strip's -20 becomes 0 and it covers the
    // top 20 points.
    EXPECT_EQ(bar->convertRect(strip->frame(), nullptr), kit::Rect(0, 0, 375, 20));
}

TEST_F(TabViewControllerTest, SecondInitialiserKeepsAndMayHideTheStrip) {
    for (bool hidden : {false, true}) {
        // The second argument only sets the strip's hidden flag; the strip is created and attached
        // to the bar either way.
        auto nav = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>(), hidden);
        ASSERT_NE(nav->barView, nullptr);
        EXPECT_EQ(nav->barView->superview(), nav->navigationBar());
        EXPECT_EQ(nav->barView->hidden, hidden);
    }
    // With the one-argument form barView stays null, so code using it must check first.
    EXPECT_EQ(kit::make<BaseNavigationVC>(kit::make<kit::ViewController>())->barView, nullptr);
}

TEST_F(TabViewControllerTest, ItemStyleAndBarLookHelpers) {
    const auto item = kit::make<kit::TabBarItem>();
    TabViewController::setTableBarItemStyle(*item);
    EXPECT_EQ(item->titlePositionAdjustment, (kit::Offset{0, -2}));
    EXPECT_EQ(item->normalTitleAttributes->foregroundColor, kUnselected);
    EXPECT_EQ(item->selectedTitleAttributes->foregroundColor, kBrandRed);
    EXPECT_EQ(item->selectedTitleAttributes->font, kit::Font::boldSystemFont(13));

    auto tabs = TabViewController::shareTableView();
    auto nav = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
    // A plain navigation controller is passed, so the styling must not rely on BaseNavigationVC.
    tabs->initNavigationBar(nav);
    EXPECT_EQ(nav->navigationBar()->tintColor, kBrandRed);
    // Taking back() requires the strip to be the last subview on the bar; adding another view
    // after it would break this check.
    EXPECT_EQ(nav->navigationBar()->subviews().back()->frame(), kit::Rect(0, -20, 375, 20));
}

}  // namespace
}  // namespace tab_view_controller_test
}  // namespace mw
