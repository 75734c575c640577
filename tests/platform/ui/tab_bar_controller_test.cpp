/*
 * Checks how a tab bar controller selects its tabs, from code and through the bar, and what the
 * screens and the delegate are told. Recording screens write their appearance callbacks to a log
 * that take() hands over. A subclass notes the calls to setSelectedIndex, and a delegate can
 * refuse a tab. Further tests put a navigation controller in a tab to check when the bar hides and
 * when a tap returns to the root.
 */
#include "kit/ui/tab_bar_controller.h"

#include <gtest/gtest.h>

#include "kit/ui/button.h"
#include "kit/ui/navigation_controller.h"
#include "recording_controller.h"

namespace kit::testing {
namespace tab_bar_controller_test {
namespace {

// Notes the index before passing it on, so even a call that changes nothing is recorded. That
// shows whether a tap went through the virtual method, which subclasses may override.
class CountingTabs : public TabBarController {
  public:
    void setSelectedIndex(int index) override {
        requested.push_back(index);
        TabBarController::setSelectedIndex(index);
    }
    std::vector<int> requested;
};

// Compares controllers by address. With refused left null it lets all tabs through, since a
// reference never has a null address.
class Gatekeeper : public TabBarControllerDelegate {
  public:
    bool shouldSelectViewController(TabBarController&, ViewController& controller) override {
        asked.push_back(&controller);
        return &controller != refused;
    }
    void didSelectViewController(TabBarController&, ViewController& controller) override {
        selected.push_back(&controller);
    }
    ViewController* refused = nullptr;
    std::vector<ViewController*> asked;
    std::vector<ViewController*> selected;
};

class TabBarControllerTest : public UiTestCase {
  protected:
    // Shows the tabs once both screens are in place. The first log a test takes must not contain
    // the callbacks of this first appearance.
    void SetUp() override {
        first = screen("A");
        second = screen("B");
        tabs = kit::make<CountingTabs>();
        tabs->setViewControllers({first, second});
        show(tabs);
    }
    std::shared_ptr<RecordingController> first;
    std::shared_ptr<RecordingController> second;
    std::shared_ptr<CountingTabs> tabs;
};

TEST_F(TabBarControllerTest, FirstTabShowsAtStart) {
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(first->appearance(), Appearance::Appeared);
    // A tab's view is not loaded until the tab is selected.
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_EQ(first->tabBarController(), tabs);
    EXPECT_EQ(tabs->tabBar()->itemViews().size(), 2u);
}

TEST_F(TabBarControllerTest, SwitchingTabsRunsAppearanceCallbacks) {
    tabs->setSelectedIndex(1);
    // The old screen hears that it will go before the new one is even loaded, and both "did" calls
    // come after both "will" calls.
    EXPECT_EQ(take(), (Log{"A.willDisappear", "B.loadView", "B.viewDidLoad", "B.willAppear", "A.didDisappear",
                           "B.didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), second);
    // The old view is taken out of the hierarchy, not merely hidden.
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->superview(), tabs->view());
    EXPECT_EQ(tabs->tabBar()->selectedIndex(), 1);

    // 1 is selected already, and -1 and 2 lie outside the two tabs. All three must leave the
    // selection and the callbacks alone.
    for (int ignored : {1, -1, 2}) {
        tabs->setSelectedIndex(ignored);
        EXPECT_TRUE(take().empty()) << ignored;
        EXPECT_EQ(tabs->selectedIndex(), 1);
    }
}

TEST_F(TabBarControllerTest, UserTapAsksTheDelegateAndSelectsThroughTheOverride) {
    auto gate = std::make_shared<Gatekeeper>();
    tabs->delegate = gate;
    gate->refused = second.get();
    // Taps the real button in the bar, while the second attempt below uses tapItem(). Both have to
    // ask the delegate.
    std::dynamic_pointer_cast<Button>(tabs->tabBar()->itemViews()[1])->tap();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(gate->selected.empty());

    gate->refused = nullptr;
    tabs->tabBar()->tapItem(1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // Two taps but one request: the refused one never got as far as setSelectedIndex.
    EXPECT_EQ(tabs->requested, (std::vector<int>{1}));
    EXPECT_EQ(gate->selected, (std::vector<ViewController*>{second.get()}));
}

TEST_F(TabBarControllerTest, TabBarHidesForAPushedScreenThatAsks) {
    auto nav = kit::make<NavigationController>(screen("R"));
    // The selected screen is not among the new tabs, so the selection falls to the first of them.
    tabs->setViewControllers({nav, second});
    EXPECT_EQ(tabs->selectedViewController(), nav);
    EXPECT_FALSE(tabs->tabBar()->hidden);

    auto pushed = screen("P");
    pushed->hidesBottomBarWhenPushed = true;
    nav->pushViewController(pushed, true);
    // The bar is hidden as soon as the push starts, even though the animation is not over yet.
    EXPECT_TRUE(tabs->tabBar()->hidden);
    advance(1);
    // A screen over one that asked keeps the bar hidden until that one is popped.
    nav->pushViewController(screen("Q"), false);
    EXPECT_TRUE(tabs->tabBar()->hidden);
    nav->popViewController(false);
    EXPECT_TRUE(tabs->tabBar()->hidden);
    nav->popViewController(false);
    EXPECT_FALSE(tabs->tabBar()->hidden);

    // The flag counts when the screen is pushed, not when it is set later.
    auto late = screen("L");
    nav->pushViewController(late, false);
    late->hidesBottomBarWhenPushed = true;
    EXPECT_FALSE(tabs->tabBar()->hidden);
    // This screen did not ask for anything itself. Pushing it makes the controller look again, and
    // the flag now set on the screen below hides the bar.
    nav->pushViewController(screen("M"), false);
    EXPECT_TRUE(tabs->tabBar()->hidden);
}

TEST_F(TabBarControllerTest, TappingTheSelectedNavigationTabPopsToRoot) {
    auto nav = kit::make<NavigationController>(screen("R"));
    tabs->setViewControllers({nav, second});
    nav->pushViewController(screen("P"), false);
    // The tab is already selected, so the tap goes to its navigation controller instead, and
    // setSelectedIndex is not called.
    tabs->userSelectedTab(0);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(tabs->requested.empty());
}

TEST_F(TabBarControllerTest, ReplacingTheTabsKeepsTheSelectedOne) {
    auto third = screen("C");
    tabs->setSelectedIndex(1);
    take();
    tabs->setViewControllers({third, second});
    EXPECT_EQ(tabs->selectedViewController(), second);
    EXPECT_EQ(first->parentViewController(), nullptr);
    // The selected screen stays on view throughout, and the one removed was not showing, so
    // neither gets a callback.
    EXPECT_TRUE(take().empty());
    // Now the selected screen itself is removed, and the change to the remaining tab runs the full
    // sequence of callbacks.
    tabs->setViewControllers({third});
    EXPECT_EQ(tabs->selectedViewController(), third);
    EXPECT_EQ(take(), (Log{"B.willDisappear", "C.loadView", "C.viewDidLoad", "C.willAppear", "B.didDisappear",
                           "C.didAppear"}));
}

}  // namespace
}  // namespace tab_bar_controller_test
}  // namespace kit::testing
